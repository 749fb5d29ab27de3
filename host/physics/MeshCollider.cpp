/*
 * Supplies the triangle data of a collider shape from one of two places: arrays held by the
 * collider or a mesh asset. The two Source methods both choose by whether vertices is empty, which
 * keeps points and indices from the same place when a mesh is set. WorldShape pairs that data with
 * the object's pose, and Problem checks it first, since PhysicsWorld::AddCollider asks for both in
 * that order.
 */
#include "host/physics/MeshCollider.h"

#include <cmath>

#include "host/Transform.h"
#include "host/registry/TypeBuilder.h"
#include "host/render/Mesh.h"

namespace host {

// Leaves out the converted index cache, so the copy starts with none and fills its own on first
// use.
MeshCollider::MeshCollider(const MeshCollider& other)
    : Collider(other), vertices(other.vertices), triangles(other.triangles), sharedMesh(other.sharedMesh) {}

const std::vector<glm::vec3>& MeshCollider::SourceVertices() const {
  if (vertices.empty())
    if (const Mesh* mesh = sharedMesh.Get()) return mesh->Data().positions;
  return vertices;
}

const std::vector<int>& MeshCollider::SourceTriangles() const {
  // Own vertices go with the own triangles, even an empty list, because mesh indices would count
  // into other points.
  if (!vertices.empty()) return triangles;
  const Mesh* mesh = sharedMesh.Get();
  if (!mesh) return triangles;
  if (convertedMesh_ != mesh || meshTriangles_.size() != mesh->Data().indices.size()) {
    meshTriangles_.assign(mesh->Data().indices.begin(), mesh->Data().indices.end());
    convertedMesh_ = mesh;
  }
  return meshTriangles_;
}

ColliderShape MeshCollider::WorldShape() const {
  const Transform& transform = GetTransform();
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Mesh;
  shape.position = transform.Position();
  shape.rotation = transform.Rotation();
  shape.meshScale = transform.LossyScale();
  shape.meshOffset = center;
  // The shape borrows both arrays by pointer, so it holds only while the collider and its mesh
  // keep them.
  shape.vertices = &SourceVertices();
  shape.indices = &SourceTriangles();
  return shape;
}

std::string MeshCollider::Problem() const {
  const std::vector<glm::vec3>& points = SourceVertices();
  const std::vector<int>& indices = SourceTriangles();
  if (indices.empty())
    return vertices.empty() && !sharedMesh ? "MeshCollider has no vertices and no mesh"
                                           : "MeshCollider has no triangles";
  if (indices.size() % 3 != 0)
    return "MeshCollider triangles hold " + std::to_string(indices.size()) + " indices, not a multiple of 3";
  // With triangles 0, 1, 2 but no vertices and no mesh, this reports triangles[0] = 0 against 0
  // vertices.
  for (size_t i = 0; i < indices.size(); ++i)
    if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= points.size())
      return "MeshCollider triangles[" + std::to_string(i) + "] = " + std::to_string(indices[i]) +
             " is not a vertex index (there are " + std::to_string(points.size()) + " vertices)";
  for (size_t i = 0; i < points.size(); ++i)
    if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y) || !std::isfinite(points[i].z))
      return "MeshCollider vertices[" + std::to_string(i) + "] is not finite";
  return {};
}

}  // namespace host

HOST_REGISTER_NAMED(host::MeshCollider, "MeshCollider") {
  type.Base<host::Collider>()
      .Field("vertices", &host::MeshCollider::vertices)
      .Field("triangles", &host::MeshCollider::triangles)
      .Field("sharedMesh", &host::MeshCollider::sharedMesh);
}
