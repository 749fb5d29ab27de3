/*
 * Builds a mesh from vertices and the triangles between them. Vertices go in first, and the
 * indices they return are then passed to Triangle or Quad. Winding is settled from the vertex
 * normals, so callers need not order corners for facing.
 */
#include "host/render/MeshWriter.h"

#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

namespace host {

std::uint32_t MeshWriter::Vertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
  mesh_.positions.push_back(position);
  mesh_.normals.push_back(normal);
  mesh_.uvs.push_back(uv);
  return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
}

void MeshWriter::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const auto& p = mesh_.positions;
  const glm::vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
  // Skips slivers and repeated corners; `face` is twice the area long, so the cut is at about
  // 1e-7.
  if (glm::dot(face, face) < 1e-14f) return;
  const auto& n = mesh_.normals;
  if (glm::dot(face, n[a] + n[b] + n[c]) < 0.0f) std::swap(b, c);
  mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

// Corners must follow the outline, as the split runs from a to c.
void MeshWriter::Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  Triangle(a, b, c);
  Triangle(a, c, d);
}

// Adds its own vertices, sharing none with neighbours, so edges stay hard. The fan suits convex
// outlines.
void MeshWriter::FlatPolygon(const std::vector<glm::vec3>& corners, const glm::vec3& normal) {
  if (corners.size() < 3) return;
  const auto first = static_cast<std::uint32_t>(mesh_.positions.size());
  for (const glm::vec3& corner : corners) Vertex(corner, normal, PlanarUv(corner, normal));
  for (std::uint32_t i = 1; i + 1 < corners.size(); ++i) Triangle(first, first + i, first + i + 1);
}

glm::vec2 MeshWriter::PlanarUv(const glm::vec3& position, const glm::vec3& normal) {
  // Mostly vertical normals take x and z directly, which also keeps the cross product below from
  // vanishing.
  if (std::abs(normal.y) > 0.7071f) return {position.x, position.z};
  const glm::vec3 level = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), normal));
  const glm::vec3 up = glm::cross(normal, level);
  return {glm::dot(position, level), glm::dot(position, up)};
}

}  // namespace host
