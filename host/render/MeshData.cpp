/*
 * Measures triangle meshes, rebuilds their normals and checks that their arrays fit together.
 * RecalculateNormals follows the indices into the positions without a range check, so it needs
 * indices already known to be in range. Validate is the check that establishes this.
 */
#include "host/render/MeshData.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace host {

// The three low bits of `corner` pick min or max for x, y and z: corner 5 (binary 101) is max.x,
// min.y, max.z. All eight are needed because a rotation can make any of them the extreme one.
MeshBounds MeshBounds::Transformed(const glm::mat4& toWorld) const {
  MeshBounds world;
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 p((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y, (corner & 4) ? max.z : min.z);
    const glm::vec3 w = glm::vec3(toWorld * glm::vec4(p, 1.0f));
    // Corner 0 seeds the box; starting from the default zeros would always pull the origin in.
    world.min = corner == 0 ? w : glm::min(world.min, w);
    world.max = corner == 0 ? w : glm::max(world.max, w);
  }
  return world;
}

MeshBounds MeshData::Bounds() const {
  MeshBounds bounds;
  if (positions.empty()) return bounds;
  bounds.min = bounds.max = positions.front();
  for (const glm::vec3& p : positions) {
    bounds.min = glm::min(bounds.min, p);
    bounds.max = glm::max(bounds.max, p);
  }
  return bounds;
}

void MeshData::RecalculateNormals() {
  normals.assign(positions.size(), glm::vec3(0.0f));
  // Written as i + 2 < size so that empty indices or a trailing partial triangle are never read.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const glm::vec3& a = positions[indices[i]];
    const glm::vec3& b = positions[indices[i + 1]];
    const glm::vec3& c = positions[indices[i + 2]];
    glm::vec3 face = glm::cross(b - a, c - a);  // length is twice the area: bigger faces weigh more
    for (size_t k = 0; k < 3; ++k) normals[indices[i + k]] += face;
  }
  for (glm::vec3& n : normals) {
    // A vertex with no face, or whose faces cancel out, gets straight up instead of a division by
    // zero.
    float length = glm::length(n);
    n = length > 1e-12f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
  }
}

// Throws at the first problem found. Empty normals or uvs pass, and so does a mesh with no
// triangles.
void MeshData::Validate() const {
  auto finite = [](const auto& v) {
    for (int k = 0; k < v.length(); ++k)
      if (!std::isfinite(v[k])) return false;
    return true;
  };
  if (indices.size() % 3 != 0)
    throw std::invalid_argument(std::to_string(indices.size()) + " indices do not make whole triangles");
  if (!normals.empty() && normals.size() != positions.size())
    throw std::invalid_argument(std::to_string(normals.size()) + " normals for " + std::to_string(positions.size()) +
                                " positions");
  if (!uvs.empty() && uvs.size() != positions.size())
    throw std::invalid_argument(std::to_string(uvs.size()) + " texture coordinates for " +
                                std::to_string(positions.size()) + " positions");
  for (size_t i = 0; i < indices.size(); ++i)
    if (indices[i] >= positions.size())
      throw std::invalid_argument("index " + std::to_string(i) + " is " + std::to_string(indices[i]) +
                                  ", but there are " + std::to_string(positions.size()) + " positions");
  for (size_t i = 0; i < positions.size(); ++i)
    if (!finite(positions[i])) throw std::invalid_argument("position " + std::to_string(i) + " is not finite");
  for (size_t i = 0; i < normals.size(); ++i)
    if (!finite(normals[i])) throw std::invalid_argument("normal " + std::to_string(i) + " is not finite");
  for (size_t i = 0; i < uvs.size(); ++i)
    if (!finite(uvs[i])) throw std::invalid_argument("texture coordinate " + std::to_string(i) + " is not finite");
}

}  // namespace host
