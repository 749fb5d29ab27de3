#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "host/physics/CollisionFlags.h"
#include "host/physics/LayerMask.h"
#include "host/physics/RaycastHit.h"

namespace host {

class CharacterController;
class Collider;
class Engine;
class SceneObject;

// The collision service: a collision world (no dynamics, everything is placed by the game) holding
// the enabled colliders of a running world, with ray and sphere queries, trigger volumes and the
// moves of character controllers.
//
// Whoever runs the game owns it: made before the Engine, destroyed after it, and attached once:
//     host::PhysicsWorld physics;
//     host::Engine engine(log);
//     physics.Attach(engine);
// Game code reaches it with host::Physics(GetEngine()) (or GetEngine().FindService<PhysicsWorld>()).
//
// Queries see colliders where they were placed last: when enabled, at each frame's Triggers phase
// (which first follows every collider of a non-static object to its object), at SyncTransforms, and
// after each Move of a controller. A ray whose origin is inside a box, sphere or capsule does not hit
// it; mesh colliders are hit from both sides. Trigger colliders are skipped unless asked for.
//
// Triggers, once a frame in the Triggers phase: a pair of a trigger collider and a body (a
// character controller, a collider marked as a body, or a body added with AddBody), or of a trigger
// body and any collider, "overlaps" when their shapes touch. Pairs on the same object never do.
// What overlaps now is compared with what overlapped at the last step; the differences are collected
// and then delivered, exits before enters: OnTriggerEnter/OnTriggerExit(Collider& other) reach
// every enabled component of both objects, each told the other side's collider.
//   - A collider that is disabled, on an inactive object, no longer a trigger (or no longer a body)
//     overlaps nothing: its pairs end with an exit at the next step. Switched back on while still
//     inside, it gets an enter at the step after that. Off and on again between two steps (a
//     controller disabled to place the player) sends nothing at all.
//   - A collider destroyed while overlapping sends its exits when it is removed at the end of the
//     frame, before it is gone (the other side gets it as `other`, already marked destroyed).
//   - Every enter is matched by exactly one exit.
class PhysicsWorld {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  // Colliders still registered forget this world.
  ~PhysicsWorld();

  // Becomes `engine`'s physics service and runs StepTriggers in its Triggers phase. Also loads the
  // engine's layer table from content/physics/layers.json of the engine's first content folder, if
  // the table has not been loaded (an unreadable file is logged and the built-in layers stay).
  void Attach(Engine& engine);

  // The first collider on the ray from `origin` along `direction` (any length but zero) within
  // `maxDistance`, on a layer of `mask`. Triggers only when `hitTriggers`.
  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                                    LayerMask mask = LayerMask::DefaultRaycastLayers(), bool hitTriggers = false) const;
  // Colliders on a layer of `mask` that touch or overlap the sphere, in the order they joined the world.
  std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, LayerMask mask = LayerMask::All(),
                                       bool hitTriggers = false) const;
  // Whether any such collider exists (cheaper than OverlapSphere).
  bool CheckSphere(const glm::vec3& center, float radius, LayerMask mask = LayerMask::All(),
                   bool hitTriggers = false) const;

  // An upright capsule body for trigger volumes (navigation agents): `radius`, `height` end to end,
  // standing on `owner`'s position. It is not seen by rays, overlaps or controllers, and its layer is
  // kept for the owner (triggers meet every layer). Triggers it enters are told the owner's first
  // collider as `other` (none without one: then only the owner's components hear of it). Returns its
  // id (> 0).
  int AddBody(SceneObject& owner, float radius, float height, int layer);
  // Stands the body on `position` (the bottom of its capsule).
  void MoveBody(int id, const glm::vec3& position);
  // Takes the body out; its overlaps end with exits at the next step. Unknown ids are ignored.
  void RemoveBody(int id);

  // Follows every collider of a non-static object to its object now.
  void SyncTransforms();
  // One trigger step (what the Triggers phase runs): SyncTransforms, then enters and exits.
  void StepTriggers();

  // Registered colliders, in the order they joined.
  std::vector<Collider*> Colliders() const;

 private:
  friend class Collider;
  friend class CharacterController;
  struct Impl;

  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void ForgetCollider(Collider& collider);
  void DropCollider(Collider& collider);
  void RefreshRole(Collider& collider);
  void RefreshCollider(Collider& collider);
  // Moves a controller's object; `grounded` in: before, out: after; `moved`: the distance moved.
  CollisionFlags MoveController(CharacterController& controller, const glm::vec3& offset, bool& grounded,
                                glm::vec3& moved);

  std::unique_ptr<Impl> impl_;
};

// The physics service of `engine`; throws std::logic_error when none is attached.
PhysicsWorld& Physics(const Engine& engine);

}  // namespace host
