#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace host {

// Whether a path reaches where it was asked to go.
enum class NavMeshPathStatus {
  Complete,  // ends at the target
  Partial,   // the target cannot be reached: ends at the reachable point nearest to it
  Invalid,   // no path: the start or the target is not on the mesh, or there is no mesh
};

// A path over the navigation mesh: the straight segments between its corners, from start to end.
struct NavMeshPath {
  NavMeshPathStatus status = NavMeshPathStatus::Invalid;
  std::vector<glm::vec3> corners;

  // Sum of the segment lengths (0 without corners).
  float Length() const;
};

}  // namespace host
