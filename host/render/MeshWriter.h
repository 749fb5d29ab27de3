#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "host/render/MeshData.h"

namespace host {

// Appends vertices and triangles to a MeshData it does not own, keeping the MeshData front-face
// order: each triangle is turned to face the way its vertex normals point. Used by the generators.
class MeshWriter {
 public:
  explicit MeshWriter(MeshData& mesh) : mesh_(mesh) {}

  std::uint32_t Vertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv);
  // Drops triangles without area (a ring that closes on an axis).
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  // Two triangles over a, b, c, d in order around the quad.
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
  // A flat convex polygon (corners in order around it) facing `normal`, as a fan, with PlanarUv.
  void FlatPolygon(const std::vector<glm::vec3>& corners, const glm::vec3& normal);

  // Texture coordinates in metres for a point on a flat face: on a face that looks mostly up or
  // down, (x, z); on any other, u runs level along the face and v up it.
  static glm::vec2 PlanarUv(const glm::vec3& position, const glm::vec3& normal);

 private:
  MeshData& mesh_;
};

}  // namespace host
