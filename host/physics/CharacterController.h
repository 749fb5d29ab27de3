#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "host/physics/Collider.h"
#include "host/physics/CollisionFlags.h"

namespace host {

// An upright capsule that the game moves with Move: it collides with solid colliders and slides
// along them, climbs steps up to `stepOffset`, does not walk up slopes steeper than `slopeLimit`,
// and is a body for trigger volumes. Rays and overlaps see it like any collider.
//
// The capsule stands on the object's position plus `center` (through the object's transform), always
// along the world's vertical axis; `height` is its full length (at least 2 * radius). Its sweeps keep
// `skinWidth` between the capsule and what it touches, so it rests that much above the ground.
// Disabled, it leaves the world: code may then place the object freely (spawning); enabled again it
// starts from wherever the object is. Each Move starts from the object's current position, so moving
// the transform directly also works.
class CharacterController : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  float stepOffset = 0.3f;         // highest ledge stepped onto, in world units
  float slopeLimit = 45.0f;        // steepest walkable slope, in degrees
  float skinWidth = 0.08f;         // gap kept to other colliders
  float minMoveDistance = 0.001f;  // shorter moves do nothing

  // Moves the object by `offset` (world units) as far as the world lets it. Returns where it touched
  // something. Does nothing while the controller is disabled or its world has no PhysicsWorld.
  CollisionFlags Move(const glm::vec3& offset);
  // Touching ground below at the end of the last Move.
  bool IsGrounded() const { return grounded_; }
  // Flags of the last Move.
  CollisionFlags Flags() const { return flags_; }
  // Distance moved this frame (all Moves together) over the frame time; zero while paused.
  glm::vec3 Velocity() const;

  ColliderShape WorldShape() const override;
  std::string Problem() const override;
  void OnEnable() override;

 protected:
  bool ActsAsTrigger() const override { return false; }
  bool ActsAsBody() const override { return true; }

 private:
  bool grounded_ = false;
  CollisionFlags flags_ = CollisionFlags::None;
  glm::vec3 frameMotion_{0.0f};
  std::uint64_t motionFrame_ = 0;
  float frameDelta_ = 0.0f;
};

}  // namespace host
