#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "host/render/MeshData.h"

namespace host {

// A surface of revolution around y: the profile's points (radius, height) turned a full circle in
// `segments` steps. A profile that starts and ends on the axis (radius 0) closes the solid; the side
// away from the axis is the outside whichever way the profile runs. `smooth` shares normals across
// the profile's corners and around the circle; otherwise every band and every step is flat.
// Texture coordinates in metres: u along the circumference at each point's radius, v along the
// profile.
struct LatheDef {
  std::vector<glm::vec2> profile;
  int segments = 8;  // 3 to 64
  bool smooth = true;
};

// Throws std::invalid_argument for fewer than two points, a negative radius or a segment count out
// of range.
MeshData BuildLathe(const LatheDef& def);

}  // namespace host
