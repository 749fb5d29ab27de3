#pragma once

#include <glm/vec3.hpp>

namespace host {

// A point found on the navigation mesh.
struct NavMeshHit {
  glm::vec3 position{0.0f};
  // Normal of the mesh at the point (up for sampled points; the blocking edge's normal for rays).
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  // Distance from the query point (SamplePosition) or from the ray's start (Raycast).
  float distance = 0.0f;
};

}  // namespace host
