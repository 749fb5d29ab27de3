/*
 * Gives the end points of a placed shape and compares shapes, so that a mere change of pose can be
 * told from a change of size.
 */
#include "host/physics/ColliderShape.h"

namespace host {

void ColliderShape::Segment(glm::vec3& a, glm::vec3& b) const {
  glm::vec3 local(0.0f);
  // An axis out of range counts as y. Other kinds keep a zero offset, so both ends fall on the
  // position.
  if (kind == Kind::Capsule) local[axis < 0 || axis > 2 ? 1 : axis] = halfSegment;
  const glm::vec3 offset = rotation * local;
  a = position - offset;
  b = position + offset;
}

bool ColliderShape::SameSizeAs(const ColliderShape& other) const {
  if (kind != other.kind) return false;
  switch (kind) {
    case Kind::Box: return halfExtents == other.halfExtents;
    case Kind::Sphere: return radius == other.radius;
    case Kind::Capsule: return radius == other.radius && halfSegment == other.halfSegment && axis == other.axis;
    case Kind::Mesh:
      // Compares array addresses and not contents, so equal copies count as different.
      return vertices == other.vertices && indices == other.indices && meshScale == other.meshScale &&
             meshOffset == other.meshOffset;
  }
  return false;
}

bool ColliderShape::SameAs(const ColliderShape& other) const {
  return SameSizeAs(other) && position == other.position && rotation == other.rotation;
}

}  // namespace host
