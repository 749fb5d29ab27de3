/*
 * Builds the world-space shape of a sphere collider, and checks and registers its radius.
 */
#include "host/physics/SphereCollider.h"

#include <cmath>

#include "host/Transform.h"
#include "host/registry/TypeBuilder.h"

namespace host {

ColliderShape SphereCollider::WorldShape() const {
  const Transform& transform = GetTransform();
  const glm::vec3 scale = glm::abs(transform.LossyScale());
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Sphere;
  shape.position = transform.TransformPoint(center);
  shape.rotation = transform.Rotation();
  // Signs were dropped above, so scale (1, -3, 2) with radius 0.5 gives 1.5.
  shape.radius = radius * std::max(scale.x, std::max(scale.y, scale.z));
  return shape;
}

std::string SphereCollider::Problem() const {
  // NaN and infinity fail the first test; zero passes, and an empty string reports no problem.
  if (!std::isfinite(radius) || radius < 0.0f) return "SphereCollider radius must be finite and not negative";
  return {};
}

}  // namespace host

HOST_REGISTER_NAMED(host::SphereCollider, "SphereCollider") {
  type.Base<host::Collider>().Field("radius", &host::SphereCollider::radius);
}
