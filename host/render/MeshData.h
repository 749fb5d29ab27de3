#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace host {

// Axis-aligned box around a set of points.
struct MeshBounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  glm::vec3 Center() const { return (min + max) * 0.5f; }
  glm::vec3 Size() const { return max - min; }
  // The box around this one's corners carried by `toWorld`.
  MeshBounds Transformed(const glm::mat4& toWorld) const;
};

// Triangles over shared vertices. Front faces: for a triangle (a, b, c), cross(b - a, c - a) points
// out of the surface (clockwise when seen from the front in our left-handed axes). Texture
// coordinates start at the bottom-left of the image.
class MeshData {
 public:
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;      // unit, one per position
  std::vector<glm::vec2> uvs;          // one per position, or none
  std::vector<std::uint32_t> indices;  // three per triangle

  size_t VertexCount() const { return positions.size(); }
  size_t TriangleCount() const { return indices.size() / 3; }
  // Box around the positions (all zero without any).
  MeshBounds Bounds() const;
  // Replaces the normals by the area-weighted average of the faces around each vertex.
  void RecalculateNormals();
  // Throws std::invalid_argument saying what is inconsistent (counts, an index out of range, a
  // value that is not finite).
  void Validate() const;
};

}  // namespace host
