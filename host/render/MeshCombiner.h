#pragma once

#include <glm/mat4x4.hpp>

#include "host/render/MeshData.h"

namespace host {

// Gathers parts, each carried by its own transform, into one mesh. Normals follow the transform
// (inverse transpose); a mirroring transform reverses the triangle order so faces stay outward.
// Texture coordinates are kept as they are: scale a part and its texture stretches with it.
class MeshCombiner {
 public:
  // Appends `part` carried by `transform` (part space to the combined mesh's space).
  void Add(const MeshData& part, const glm::mat4& transform = glm::mat4(1.0f));
  // The parts so far; empties the combiner.
  MeshData Take();
  const MeshData& Combined() const { return mesh_; }

 private:
  MeshData mesh_;
};

}  // namespace host
