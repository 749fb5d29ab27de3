/*
 * Moves an upright capsule through the physics world and remembers what the move touched and how
 * far it got. Move hands the sweep to PhysicsWorld, then adds the distance really covered to a sum
 * for the current frame, which Velocity divides by the frame time. The shape and field checks
 * serve the Collider base.
 */
#include "host/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "host/Engine.h"
#include "host/Transform.h"
#include "host/physics/PhysicsWorld.h"
#include "host/registry/TypeBuilder.h"

namespace host {

CollisionFlags CharacterController::Move(const glm::vec3& offset) {
  PhysicsWorld* world = World();
  if (!world) return CollisionFlags::None;
  // Written as a negated comparison so that a NaN offset is refused too. The flags and grounded
  // state of the previous move stay as they were.
  if (!(glm::length(offset) >= minMoveDistance)) return CollisionFlags::None;
  glm::vec3 moved(0.0f);
  bool grounded = grounded_;
  flags_ = world->MoveController(*this, offset, grounded, moved);
  grounded_ = grounded;
  const GameTime& time = Time();
  // The first move of a frame starts a new sum; later ones add to it. Moves of 0.1 and 0.2 in a
  // frame of 0.02 seconds give a velocity of 15.
  if (motionFrame_ != time.FrameCount()) {
    motionFrame_ = time.FrameCount();
    frameMotion_ = glm::vec3(0.0f);
  }
  frameMotion_ += moved;
  frameDelta_ = time.DeltaTime();
  return flags_;
}

glm::vec3 CharacterController::Velocity() const {
  const Engine* engine = GetOwner().GetEngine();
  // A sum left from an earlier frame counts as standing still, and a frame time of zero would
  // divide by zero.
  if (!engine || motionFrame_ != engine->Time().FrameCount() || frameDelta_ <= 0.0f) return glm::vec3(0.0f);
  return frameMotion_ / frameDelta_;
}

ColliderShape CharacterController::WorldShape() const {
  const Transform& transform = GetTransform();
  const glm::vec3 scale = glm::abs(transform.LossyScale());
  // The rotation is left at identity, so the capsule stays upright however its object is turned.
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Capsule;
  shape.axis = 1;
  shape.position = transform.TransformPoint(center);
  shape.radius = radius * std::max(scale.x, scale.z);
  shape.halfSegment = std::max(0.0f, height * scale.y * 0.5f - shape.radius);
  return shape;
}

std::string CharacterController::Problem() const {
  if (!std::isfinite(radius) || radius <= 0.0f || !std::isfinite(height) || height < 0.0f)
    return "CharacterController needs a positive radius and a height that is not negative";
  for (float value : {stepOffset, skinWidth, minMoveDistance, slopeLimit})
    if (!std::isfinite(value) || value < 0.0f)
      return "CharacterController stepOffset, slopeLimit, skinWidth and minMoveDistance must not be negative";
  return {};
}

void CharacterController::OnEnable() {
  // Cleared before the base class joins the world, so no contact from before the disabling carries
  // over.
  grounded_ = false;
  flags_ = CollisionFlags::None;
  Collider::OnEnable();
}

}  // namespace host

HOST_REGISTER_NAMED(host::CharacterController, "CharacterController") {
  type.Base<host::Collider>()
      .Field("radius", &host::CharacterController::radius)
      .Field("height", &host::CharacterController::height)
      .Field("stepOffset", &host::CharacterController::stepOffset)
      .Field("slopeLimit", &host::CharacterController::slopeLimit)
      .Field("skinWidth", &host::CharacterController::skinWidth)
      .Field("minMoveDistance", &host::CharacterController::minMoveDistance)
      .Property("isGrounded", &host::CharacterController::IsGrounded)
      .Property("collisionFlags", &host::CharacterController::Flags)
      .Property("velocity", &host::CharacterController::Velocity)
      .Method("Move", &host::CharacterController::Move);
}
