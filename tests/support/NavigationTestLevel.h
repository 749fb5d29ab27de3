#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "host/navigation/NavMeshBuildSettings.h"

namespace testing_support {

// Triangles of a small level made in code: floors and boxes, faces wound outwards.
class NavigationTestLevel {
 public:
  // A flat floor at height `y` over [x0, x1] × [z0, z1], facing up.
  NavigationTestLevel& Floor(float x0, float z0, float x1, float z1, float y = 0.0f);
  // A closed box between two corners (a wall, a crate).
  NavigationTestLevel& Box(const glm::vec3& min, const glm::vec3& max);
  // A slope over [x0, x1] × [z0, z1] rising from height 0 at x0 to `height` at x1, facing up.
  NavigationTestLevel& Ramp(float x0, float z0, float x1, float z1, float height);

  std::vector<glm::vec3> vertices;
  std::vector<int> indices;

 private:
  void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec3& out);
};

// The level most navigation tests use: a 20 × 10 floor split by a wall with a gap at its north end,
// and an island floor east of it that no path reaches.
//
//   z=5  +-----------+  gap  +-----------+       +------+
//        |           |       |           |       |island|
//        |   west    | wall  |   east    |  2m   |      |
//   z=-5 +-----------+-------+-----------+  gap  +------+
//       x=-10        x=0                x=10   x=12    x=16
NavigationTestLevel WalledFloor();

// Build settings of the tests: the defaults with cells of 0.25, so that the levels' edges fall on
// cell borders and the walkable area ends at predictable places (the agent radius, 0.5, from walls;
// that plus one cell, 0.75, from open floor edges).
host::NavMeshBuildSettings TestSettings();

}  // namespace testing_support
