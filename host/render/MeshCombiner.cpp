/*
 * Gathers transformed copies of meshes into one: each Add appends a part, and Take hands over the
 * result and leaves an empty mesh to start again.
 */
#include "host/render/MeshCombiner.h"

#include <utility>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace host {

void MeshCombiner::Add(const MeshData& part, const glm::mat4& transform) {
  // Read before the loop appends, since the part's indices count from its own first vertex.
  const auto first = static_cast<std::uint32_t>(mesh_.positions.size());
  // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  // Mirroring, such as a scale of (-1, 1, 1), reverses the winding, so two indices are swapped
  // below.
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
  const bool withUvs = part.uvs.size() == part.positions.size();
  for (size_t i = 0; i < part.positions.size(); ++i) {
    mesh_.positions.push_back(glm::vec3(transform * glm::vec4(part.positions[i], 1.0f)));
    const glm::vec3 n = i < part.normals.size() ? normalMatrix * part.normals[i] : glm::vec3(0.0f, 1.0f, 0.0f);
    const float length = glm::length(n);
    mesh_.normals.push_back(length > 1e-12f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f));
    mesh_.uvs.push_back(withUvs ? part.uvs[i] : glm::vec2(0.0f));
  }
  for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
    const std::uint32_t a = first + part.indices[i], b = first + part.indices[i + 1], c = first + part.indices[i + 2];
    if (mirrored)
      mesh_.indices.insert(mesh_.indices.end(), {a, c, b});
    else
      mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }
}

MeshData MeshCombiner::Take() { return std::exchange(mesh_, MeshData{}); }

}  // namespace host
