/*
 * Places a box in the world from its object's transform and its size, and rejects sizes that
 * cannot form a box.
 */
#include "host/physics/BoxCollider.h"

#include <cmath>

#include "host/Transform.h"
#include "host/registry/TypeBuilder.h"

namespace host {

ColliderShape BoxCollider::WorldShape() const {
  const Transform& transform = GetTransform();
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Box;
  shape.position = transform.TransformPoint(center);
  shape.rotation = transform.Rotation();
  // The absolute value keeps mirrored objects valid: size 1 with a scale of -2 gives a half extent
  // of 1.
  shape.halfExtents = glm::abs(transform.LossyScale() * size) * 0.5f;
  return shape;
}

std::string BoxCollider::Problem() const {
  for (int axis = 0; axis < 3; ++axis)
    if (!std::isfinite(size[axis]) || size[axis] < 0.0f) return "BoxCollider size must be finite and not negative";
  return {};
}

}  // namespace host

HOST_REGISTER_NAMED(host::BoxCollider, "BoxCollider") {
  type.Base<host::Collider>().Field("size", &host::BoxCollider::size);
}
