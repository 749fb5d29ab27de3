#pragma once

#include <vector>

#include "host/Ref.h"
#include "host/physics/Collider.h"

namespace host {

class Mesh;

// A collider made of triangles, both sides solid: `vertices` and `triangles` (three indices per
// triangle) in local units, or, when `vertices` is empty, the triangles of the mesh asset
// `sharedMesh` ({"asset": "meshes/barn"}). Offset by `center`, then turned and scaled with its
// object. A mesh collider meets boxes, spheres, capsules and controllers, not other meshes. Changes
// to the triangles are picked up when the collider is enabled again.
class MeshCollider : public Collider {
 public:
  MeshCollider() = default;
  MeshCollider(const MeshCollider& other);

  std::vector<glm::vec3> vertices;
  std::vector<int> triangles;
  Ref<Mesh> sharedMesh;

  ColliderShape WorldShape() const override;
  std::string Problem() const override;

 private:
  const std::vector<glm::vec3>& SourceVertices() const;
  const std::vector<int>& SourceTriangles() const;

  // The mesh asset's indices as ints, made on first use.
  mutable std::vector<int> meshTriangles_;
  mutable const Mesh* convertedMesh_ = nullptr;
};

}  // namespace host
