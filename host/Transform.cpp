/*
 * Keeps a pose relative to the parent and derives world values on demand by walking up the parent
 * links; no world value is cached, so a change to an ancestor shows at the next read. World
 * setters go the other way, converting through the parent into local values. The parent pointer
 * and the parent's child list must always agree, which SetParent and Detach see to together.
 */
#include "host/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "host/Engine.h"
#include "host/MathUtil.h"
#include "host/registry/TypeBuilder.h"

namespace host {

// Copies the pose but not the links: the copy starts without parent or children, so it never
// appears in a child list it was not added to.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition(other.localPosition),
      localRotation(other.localRotation),
      localScale(other.localScale) {}

glm::mat4 Transform::LocalToWorld() const {
  // Applied right to left: scale, then rotate, then translate. With scale 2 and position (1,0,0),
  // the local point (3,0,0) lands at (7,0,0).
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                    glm::scale(glm::mat4(1.0f), localScale);
  return parent_ ? parent_->LocalToWorld() * local : local;
}

glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Transform::Position() const {
  glm::vec3 point = localPosition;
  // The transform's own rotation and scale do not move its origin, so the walk starts at the
  // parent. A child at (3,0,0) under an unrotated root at (10,0,0) with scale 2 ends at (16,0,0).
  for (const Transform* t = parent_; t; t = t->parent_)
    point = t->localPosition + t->localRotation * (t->localScale * point);
  return point;
}

void Transform::SetPosition(const glm::vec3& world) {
  localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

glm::quat Transform::Rotation() const {
  glm::quat rotation = localRotation;
  for (const Transform* t = parent_; t; t = t->parent_) rotation = t->localRotation * rotation;
  return rotation;
}

void Transform::SetRotation(const glm::quat& world) {
  // World rotation is parent times local, so the parent's inverse goes on the left; normalizing
  // keeps rounding errors from building up.
  localRotation = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * world : world);
}

glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { localRotation = EulerToQuat(degrees); }

// A per-axis product that ignores rotation, so it is only approximate below a rotated parent with
// uneven scale.
glm::vec3 Transform::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale : localScale; }

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 direction = target - Position();
  // Compares squared length, so a target nearer than 1e-6 leaves the rotation unchanged.
  if (glm::dot(direction, direction) < 1e-12f) return;
  SetRotation(LookRotation(direction, worldUp));
}

void Transform::FaceHorizontally(const glm::vec3& target) {
  const glm::vec3 toTarget = target - Position();
  const glm::vec3 flat(toTarget.x, 0.0f, toTarget.z);
  if (glm::dot(flat, flat) < 1e-10f) return;
  SetRotation(LookRotation(flat));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  glm::vec3 point = local;
  for (const Transform* t = this; t; t = t->parent_)
    point = t->localPosition + t->localRotation * (t->localScale * point);
  return point;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
  // Only rotation is undone; position and scale play no part, so the vector keeps its length.
  return glm::inverse(Rotation()) * world;
}

void Transform::Rotate(const glm::vec3& degrees) {
  // Multiplying on the right turns about the object's own axes; on the left it would turn about
  // the parent's.
  localRotation = glm::normalize(localRotation * EulerToQuat(degrees));
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  // The walk begins at the new parent itself, so parenting a transform to itself is refused too,
  // without an error.
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // World values and active state depend on the old ancestors, so they must be read before Detach.
  glm::vec3 position = Position();
  glm::quat rotation = Rotation();
  glm::vec3 scale = LossyScale();
  bool wasActive = GetOwner().ActiveInHierarchy();
  Detach();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    SetPosition(position);
    SetRotation(rotation);
    glm::vec3 parentScale = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
    // A world scale of 6 under a parent scale of 2 gives 3; on an axis where the parent is 0, the
    // world scale is taken as is to avoid dividing by zero.
    for (int i = 0; i < 3; ++i) localScale[i] = parentScale[i] != 0.0f ? scale[i] / parentScale[i] : scale[i];
  }
  // A new set of ancestors can switch the object on or off, so the engine is told only when the
  // effective state changed.
  if (Engine* engine = GetOwner().GetEngine(); engine && wasActive != GetOwner().ActiveInHierarchy())
    engine->RefreshActivation(GetOwner());
}

void Transform::Detach() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  // Later siblings move down one place and keep their order, so their SiblingIndex changes.
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  // For "a/b" the first pass matches "a" and leaves "b". The first child with a matching name wins
  // and there is no backtracking to a later namesake; an empty path returns this transform.
  while (!path.empty() && current) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* child : current->children_)
      if (child->GetOwner().name == part) {
        next = child;
        break;
      }
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // Starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

size_t Transform::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  float length = glm::length(forward);
  if (length < 1e-6f) return glm::quat(1, 0, 0, 0);
  glm::vec3 f = forward / length;
  // Up (0,1,0) crossed with forward (0,0,1) gives right (1,0,0); swapping the operands would
  // mirror the basis.
  glm::vec3 r = glm::cross(up, f);
  if (glm::dot(r, r) < 1e-12f) {
    // Looking straight along `up`: any right vector perpendicular to f serves.
    r = glm::cross(glm::vec3(0, 0, 1), f);
    // Needed when forward lies along z as well, where the first substitute also gives a zero
    // vector.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(1, 0, 0), f);
  }
  r = glm::normalize(r);
  // Up is rebuilt from the other two axes, so the caller's `up` need not be perpendicular to
  // `forward`.
  glm::vec3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

}  // namespace host

HOST_REGISTER_NAMED(host::Transform, "Transform") {
  // World values are registered through their accessors, so writing one updates the local fields.
  type.Base<host::Component>()
      .Field("localPosition", &host::Transform::localPosition)
      .Field("localRotation", &host::Transform::localRotation)
      .Field("localScale", &host::Transform::localScale)
      .Property("position", &host::Transform::Position, &host::Transform::SetPosition)
      .Property("rotation", &host::Transform::Rotation, &host::Transform::SetRotation)
      .Property("eulerAngles", &host::Transform::EulerAngles, &host::Transform::SetEulerAngles);
}
