#pragma once

// Internal to host/navigation: what a navigation mesh is built from in a running world.

#include <vector>

#include <glm/vec3.hpp>

namespace host {

class Engine;
class NavigationSettings;

// Triangles of the world's static, active, enabled, solid colliders, in world space, and the
// first active NavigationSettings found (null without one).
struct StaticGeometry {
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;
  const NavigationSettings* settings = nullptr;

  static StaticGeometry Gather(const Engine& engine);
};

}  // namespace host
