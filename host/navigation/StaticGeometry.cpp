/*
 * Walks the engine's objects once and collects what a navigation mesh is built from. Settings may
 * sit on an object that is not static, so they are looked for before the static check. The
 * settings pointer is borrowed from the component and is valid only while that lives.
 */
#include "host/navigation/StaticGeometry.h"

#include "host/Engine.h"
#include "host/navigation/NavigationSettings.h"
#include "host/physics/CharacterController.h"
#include "host/physics/Collider.h"
#include "host/physics/MeshCollider.h"

namespace host {

namespace {

// Controllers are excluded by type, since they act as bodies whatever their isBody flag says.
bool Walkable(const Collider& collider) {
  return collider.Enabled() && !collider.IsTrigger() && !collider.IsBody() &&
         !dynamic_cast<const CharacterController*>(&collider) && collider.Problem().empty();
}

}  // namespace

StaticGeometry StaticGeometry::Gather(const Engine& engine) {
  StaticGeometry geometry;
  for (SceneObject* object : engine.Objects()) {
    if (!object->ActiveInHierarchy()) continue;
    if (!geometry.settings)
      if (const NavigationSettings* settings = object->GetComponent<NavigationSettings>();
          settings && settings->Enabled())
        geometry.settings = settings;
    if (!object->isStatic) continue;
    for (const Collider* collider : object->GetComponents<Collider>()) {
      if (!Walkable(*collider)) continue;
      const size_t first = geometry.indices.size();
      collider->AppendWorldTriangles(geometry.vertices, geometry.indices);
      // Mesh colliders are solid on both sides: either face of a triangle can be walked on.
      if (dynamic_cast<const MeshCollider*>(collider)) {
        // Fixed before the loop, which appends to the same vector: triangle 0, 1, 2 gains the
        // partner 0, 2, 1 on the same vertices.
        const size_t last = geometry.indices.size();
        for (size_t i = first; i < last; i += 3)
          geometry.indices.insert(geometry.indices.end(),
                                  {geometry.indices[i], geometry.indices[i + 2], geometry.indices[i + 1]});
      }
    }
  }
  return geometry;
}

}  // namespace host
