#include "host/render/Lathe.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>

#include "host/render/MeshWriter.h"

namespace host {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Twice the signed area of the profile closed along the axis: positive when it runs up the outside
// (counter-clockwise in the radius-height plane).
float SignedArea(const std::vector<glm::vec2>& profile) {
  float area = 0.0f;
  for (size_t i = 0; i < profile.size(); ++i) {
    const glm::vec2& a = profile[i];
    const glm::vec2& b = profile[(i + 1) % profile.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return area;
}

// The outward normal (radius, height) of the profile edge from a to b, for a profile running up the
// outside.
glm::vec2 EdgeNormal(const glm::vec2& a, const glm::vec2& b) {
  const glm::vec2 d = b - a;
  const float length = glm::length(d);
  return length > 0.0f ? glm::vec2(d.y, -d.x) / length : glm::vec2(0.0f);
}

glm::vec3 Around(const glm::vec2& radial, float phi) {
  return {radial.x * std::cos(phi), radial.y, radial.x * std::sin(phi)};
}

}  // namespace

MeshData BuildLathe(const LatheDef& def) {
  if (def.profile.size() < 2) throw std::invalid_argument("a lathe profile needs at least two points");
  if (def.segments < 3 || def.segments > 64) throw std::invalid_argument("lathe segments must be from 3 to 64");
  for (size_t i = 0; i < def.profile.size(); ++i)
    if (def.profile[i].x < 0.0f)
      throw std::invalid_argument("profile point " + std::to_string(i) + " has a negative radius");
  std::vector<glm::vec2> profile = def.profile;
  if (SignedArea(profile) < 0.0f) std::reverse(profile.begin(), profile.end());

  const size_t points = profile.size();
  std::vector<float> along(points, 0.0f);  // distance along the profile
  for (size_t i = 1; i < points; ++i) along[i] = along[i - 1] + glm::length(profile[i] - profile[i - 1]);

  MeshData mesh;
  MeshWriter out(mesh);
  const auto segments = static_cast<std::uint32_t>(def.segments);
  auto phiOf = [&](float step) { return kTwoPi * step / static_cast<float>(segments); };
  if (def.smooth) {
    // One ring of segments + 1 vertices per profile point (the last closes the seam).
    for (size_t i = 0; i < points; ++i) {
      glm::vec2 n(0.0f);
      if (i > 0) n += EdgeNormal(profile[i - 1], profile[i]);
      if (i + 1 < points) n += EdgeNormal(profile[i], profile[i + 1]);
      if (glm::length(n) > 0.0f) n = glm::normalize(n);
      for (std::uint32_t s = 0; s <= segments; ++s) {
        const float phi = phiOf(static_cast<float>(s));
        out.Vertex(Around(profile[i], phi), Around(n, phi), {phi * profile[i].x, along[i]});
      }
    }
    const std::uint32_t stride = segments + 1;
    for (std::uint32_t i = 0; i + 1 < points; ++i)
      for (std::uint32_t s = 0; s < segments; ++s) {
        const std::uint32_t a = i * stride + s;
        out.Quad(a, a + 1, a + 1 + stride, a + stride);
      }
  } else {
    // Every band and step flat: four vertices per quad with the face's normal.
    for (size_t i = 0; i + 1 < points; ++i) {
      const glm::vec2 n = EdgeNormal(profile[i], profile[i + 1]);
      for (std::uint32_t s = 0; s < segments; ++s) {
        const float phi0 = phiOf(static_cast<float>(s)), phi1 = phiOf(static_cast<float>(s + 1));
        // The quad's own plane (its chords are shorter than the arc), turned to the outside.
        const glm::vec3 p00 = Around(profile[i], phi0), p01 = Around(profile[i], phi1);
        const glm::vec3 p11 = Around(profile[i + 1], phi1), p10 = Around(profile[i + 1], phi0);
        glm::vec3 normal = glm::cross(p11 - p00, p10 - p01);
        if (glm::length(normal) < 1e-12f) continue;
        normal = glm::normalize(normal);
        if (glm::dot(normal, Around(n, 0.5f * (phi0 + phi1))) < 0.0f) normal = -normal;
        auto corner = [&](size_t p, float phi) {
          return out.Vertex(Around(profile[p], phi), normal, {phi * profile[p].x, along[p]});
        };
        const std::uint32_t a = corner(i, phi0), b = corner(i, phi1), c = corner(i + 1, phi1), d = corner(i + 1, phi0);
        out.Quad(a, b, c, d);
      }
    }
  }
  return mesh;
}

}  // namespace host
