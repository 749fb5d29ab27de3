#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "host/render/MeshData.h"

namespace host {

// A closed 2D profile in the x-y plane (convex or not, points in either order) pushed `depth`
// metres along z, centred on z = 0, with both ends capped. Flat-shaded sides, one per profile
// edge; texture coordinates in metres (MeshWriter::PlanarUv on each face).
struct ProfileExtrusionDef {
  std::vector<glm::vec2> profile;
  float depth = 1.0f;
};

// Throws std::invalid_argument for fewer than three points, no area, a crossing outline or a depth
// that is not positive.
MeshData BuildProfileExtrusion(const ProfileExtrusionDef& def);

}  // namespace host
