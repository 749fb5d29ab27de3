/*
 * Places a capsule in the world from its object's transform, and reports fields that cannot form
 * one.
 */
#include "host/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "host/Transform.h"
#include "host/registry/TypeBuilder.h"

namespace host {

ColliderShape CapsuleCollider::WorldShape() const {
  const Transform& transform = GetTransform();
  const glm::vec3 scale = glm::abs(transform.LossyScale());
  // Keeps the indexing of scale in range even when direction is invalid and Problem was not asked
  // first.
  const int axis = std::clamp(direction, 0, 2);
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Capsule;
  shape.position = transform.TransformPoint(center);
  shape.rotation = transform.Rotation();
  shape.axis = axis;
  shape.radius = radius * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  // With radius 0.5, height 2, direction 1 and scale (1, 2, 3), the radius becomes 1.5 and the
  // half segment 2 - 1.5 = 0.5. A height too short for its radius gives 0, a sphere.
  shape.halfSegment = std::max(0.0f, height * scale[axis] * 0.5f - shape.radius);
  return shape;
}

std::string CapsuleCollider::Problem() const {
  if (!std::isfinite(radius) || radius < 0.0f || !std::isfinite(height) || height < 0.0f)
    return "CapsuleCollider radius and height must be finite and not negative";
  if (direction < 0 || direction > 2) return "CapsuleCollider direction must be 0 (x), 1 (y) or 2 (z)";
  return {};
}

}  // namespace host

HOST_REGISTER_NAMED(host::CapsuleCollider, "CapsuleCollider") {
  type.Base<host::Collider>()
      .Field("radius", &host::CapsuleCollider::radius)
      .Field("height", &host::CapsuleCollider::height)
      .Field("direction", &host::CapsuleCollider::direction);
}
