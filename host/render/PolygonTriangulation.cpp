/*
 * Triangulates a simple polygon by ear clipping. The sign of PolygonSignedArea decides whether the
 * index list must be reversed, since Cross and InTriangle are used on the assumption of
 * counter-clockwise order. The main loop then cuts off one corner at a time until three are left,
 * and these are checked separately. Points are never moved or copied, so the returned indices
 * refer to the caller's polygon.
 */
#include "host/render/PolygonTriangulation.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/geometric.hpp>

namespace host {

namespace {

// Twice the signed area of the triangle o, a, b: positive when b lies to the left of the line from
// o to a. For (0,0), (1,0), (0,1) it is 1.
float Cross(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Needs a, b, c counter-clockwise; points on an edge count as inside.
bool InTriangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
  return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

}  // namespace

float PolygonSignedArea(const std::vector<glm::vec2>& polygon) {
  float area = 0.0f;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const glm::vec2& a = polygon[i];
    // The modulo adds the closing edge from the last point to the first. A counter-clockwise unit
    // square sums to 2.
    const glm::vec2& b = polygon[(i + 1) % polygon.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return area;
}

std::vector<std::uint32_t> TriangulatePolygon(const std::vector<glm::vec2>& polygon) {
  const float area = PolygonSignedArea(polygon);
  if (polygon.size() < 3 || std::abs(area) < 1e-10f) throw std::invalid_argument("the polygon has no area");
  std::vector<std::uint32_t> left;  // the corners not yet cut off, counter-clockwise
  for (std::uint32_t i = 0; i < polygon.size(); ++i) left.push_back(i);
  if (area < 0.0f) std::reverse(left.begin(), left.end());

  std::vector<std::uint32_t> triangles;
  // Counts the corners tried in a row without a cut. Once it exceeds the corners left, a full
  // round has found no ear and the loop gives up instead of running forever.
  size_t misses = 0;
  for (size_t i = 0; left.size() > 3;) {
    const size_t n = left.size();
    const std::uint32_t ia = left[(i + n - 1) % n], ib = left[i % n], ic = left[(i + 1) % n];
    const glm::vec2 &a = polygon[ia], &b = polygon[ib], &c = polygon[ic];
    const float turn = Cross(a, b, c);
    // The tolerance grows with the squared distance from a to c, because turn is an area, and does
    // not fall below 1e-9 for small shapes.
    if (std::abs(turn) <= 1e-9f * std::max(1.0f, glm::dot(c - a, c - a))) {
      // A corner in a straight line (or a repeated point) bounds no area: drop it.
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(i % n));
      misses = 0;
      if (!left.empty()) i %= left.size();
      continue;
    }
    bool ear = turn > 0.0f;
    for (size_t k = 0; ear && k < n; ++k) {
      const std::uint32_t other = left[k];
      if (other == ia || other == ib || other == ic) continue;
      // Another point at the same place as a corner must not block the ear, which it would do
      // because InTriangle includes the edges.
      if (polygon[other] == a || polygon[other] == b || polygon[other] == c) continue;
      if (InTriangle(polygon[other], a, b, c)) ear = false;
    }
    if (ear) {
      triangles.insert(triangles.end(), {ia, ib, ic});
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(i % n));
      misses = 0;
    } else if (++misses > n) {
      throw std::invalid_argument("the polygon crosses itself");
    } else {
      ++i;
    }
    if (!left.empty()) i %= left.size();
  }
  if (left.size() == 3) {
    const glm::vec2 &a = polygon[left[0]], &b = polygon[left[1]], &c = polygon[left[2]];
    const float turn = Cross(a, b, c);
    // A clear clockwise turn in the last three corners means a crossing outline; a nearly straight
    // one passes and, unless its turn is positive, adds no triangle.
    if (turn < -1e-9f * std::max(1.0f, glm::dot(c - a, c - a)))
      throw std::invalid_argument("the polygon crosses itself");
    if (turn > 0.0f) triangles.insert(triangles.end(), {left[0], left[1], left[2]});
  }
  if (triangles.empty()) throw std::invalid_argument("the polygon has no area");
  return triangles;
}

}  // namespace host
