/*
 * Ties a collider component to the physics world: enabling adds it, disabling removes it, and
 * changes to its role or fields are passed on while it takes part. World() is null once it is
 * disabled, but world_ stays set, so destruction can still reach the world that knew it.
 */
#include "host/physics/Collider.h"

#include "host/Engine.h"
#include "host/physics/PhysicsWorld.h"
#include "host/physics/ShapeGeometry.h"
#include "host/registry/TypeBuilder.h"

namespace host {

// Leaves world_, proxy_ and participant_ at their defaults: a copy must join by itself and not
// claim the original's collision object.
Collider::Collider(const Collider& other)
    : Component(other), center(other.center), isTrigger_(other.isTrigger_), isBody_(other.isBody_) {}

Collider::~Collider() {
  if (world_) world_->DropCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  if (World()) world_->RefreshRole(*this);
}

void Collider::SetBody(bool body) {
  if (isBody_ == body) return;
  isBody_ = body;
  if (World()) world_->RefreshRole(*this);
}

void Collider::Refresh() {
  if (World()) world_->RefreshCollider(*this);
}

void Collider::AppendWorldTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
  if (!Problem().empty()) return;
  ShapeGeometry::AppendTriangles(WorldShape(), vertices, indices);
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = GetEngine().FindService<PhysicsWorld>()) world->AddCollider(*this);
}

void Collider::OnDisable() {
  if (World()) world_->RemoveCollider(*this);
}

// Uses world_ and not World(), which is already null when the collider was disabled first.
void Collider::OnDestroy() {
  if (world_) world_->ForgetCollider(*this);
}

}  // namespace host

HOST_REGISTER_NAMED(host::Collider, "Collider") {
  type.Base<host::Component>()
      .Field("center", &host::Collider::center)
      .Property("isTrigger", &host::Collider::IsTrigger, &host::Collider::SetTrigger)
      .Property("isBody", &host::Collider::IsBody, &host::Collider::SetBody);
}
