/*
 * Builds a closed solid from a 2D outline: two caps from one shared triangulation, then a flat
 * quad for each outline edge. TriangulatePolygon runs before any geometry is written and throws
 * for outlines it cannot split. MeshWriter settles the winding from the normals given here, so
 * those normals must point outward.
 */
#include "host/render/ProfileExtrusion.h"

#include <stdexcept>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "host/render/MeshWriter.h"
#include "host/render/PolygonTriangulation.h"

namespace host {

MeshData BuildProfileExtrusion(const ProfileExtrusionDef& def) {
  if (def.profile.size() < 3) throw std::invalid_argument("an extrusion profile needs at least three points");
  if (!(def.depth > 0.0f)) throw std::invalid_argument("extrusion depth must be positive");
  const std::vector<std::uint32_t> cap = TriangulatePolygon(def.profile);  // counter-clockwise
  const float counterClockwise = PolygonSignedArea(def.profile) > 0.0f ? 1.0f : -1.0f;
  const float half = def.depth * 0.5f;

  MeshData mesh;
  MeshWriter out(mesh);
  for (float side : {-1.0f, 1.0f}) {
    const glm::vec3 normal(0.0f, 0.0f, side);
    // Each cap has its own vertices because the normals differ; first shifts the shared cap
    // indices to them.
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    for (const glm::vec2& p : def.profile) {
      const glm::vec3 position(p, side * half);
      out.Vertex(position, normal, MeshWriter::PlanarUv(position, normal));
    }
    for (size_t i = 0; i < cap.size(); i += 3) out.Triangle(first + cap[i], first + cap[i + 1], first + cap[i + 2]);
  }
  for (size_t i = 0; i < def.profile.size(); ++i) {
    const glm::vec2 a = def.profile[i], b = def.profile[(i + 1) % def.profile.size()];
    // On a counter-clockwise square, the bottom edge from (0,0) to (1,0) gives the normal (0,-1),
    // away from the inside.
    const glm::vec2 d = b - a;
    // A repeated point gives an edge without direction, which normalize would turn into a division
    // by zero.
    if (glm::length(d) <= 0.0f) continue;
    // Outward: to the right of the edge when the outline runs counter-clockwise.
    const glm::vec2 n = glm::normalize(glm::vec2(d.y, -d.x)) * counterClockwise;
    out.FlatPolygon({{a, -half}, {b, -half}, {b, half}, {a, half}}, glm::vec3(n, 0.0f));
  }
  return mesh;
}

}  // namespace host
