/*
 * Builds level geometry as one growing vertex and index list: each shape is broken into quads, and
 * Quad appends four new vertices and two triangles for each. Vertices are not shared between
 * quads, so a box adds 24 vertices and 36 indices.
 */
#include "support/NavigationTestLevel.h"

#include <glm/geometric.hpp>

namespace testing_support {

void NavigationTestLevel::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                               const glm::vec3& out) {
  int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c, d});
  // The corners must run round the edge, since the split is along a-c. The cross product is the
  // normal of a, b, c as given; if it points away from out, both triangles are reversed, so
  // callers may list corners in either direction.
  bool outwards = glm::dot(glm::cross(b - a, c - a), out) > 0.0f;
  if (outwards)
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  else
    indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

NavigationTestLevel& NavigationTestLevel::Floor(float x0, float z0, float x1, float z1, float y) {
  Quad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, {0, 1, 0});
  return *this;
}

NavigationTestLevel& NavigationTestLevel::Box(const glm::vec3& lo, const glm::vec3& hi) {
  Quad({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {0, 1, 0});
  Quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {0, -1, 0});
  Quad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, {0, 0, -1});
  Quad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {0, 0, 1});
  Quad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {-1, 0, 0});
  Quad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, {1, 0, 0});
  return *this;
}

NavigationTestLevel& NavigationTestLevel::Ramp(float x0, float z0, float x1, float z1, float height) {
  Quad({x0, 0, z0}, {x0, 0, z1}, {x1, height, z1}, {x1, height, z0}, {0, 1, 0});
  return *this;
}

NavigationTestLevel WalledFloor() {
  NavigationTestLevel level;
  // The wall ends at z = 3 and the floor at z = 5, which leaves a gap 2 wide; the island starts 2
  // beyond the floor's east edge.
  level.Floor(-10, -5, 10, 5).Box({-0.25f, 0.0f, -5.0f}, {0.25f, 2.0f, 3.0f}).Floor(12, -2, 16, 2);
  return level;
}

host::NavMeshBuildSettings TestSettings() {
  host::NavMeshBuildSettings settings;
  settings.cellSize = 0.25f;
  return settings;
}

}  // namespace testing_support
