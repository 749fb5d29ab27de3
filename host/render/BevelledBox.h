#pragma once

#include <glm/vec3.hpp>

#include "host/render/MeshData.h"

namespace host {

// A box centred on the origin whose edges are cut off at 45 degrees by `bevel` metres (0: sharp).
// Flat-shaded: six faces, twelve edge strips, eight corner triangles; texture coordinates in metres
// projected on each face (MeshWriter::PlanarUv).
struct BevelledBoxDef {
  glm::vec3 size{1.0f};
  float bevel = 0.0f;  // at most half the smallest side
};

// Throws std::invalid_argument for a side that is not positive or a bevel out of range.
MeshData BuildBevelledBox(const BevelledBoxDef& def);

}  // namespace host
