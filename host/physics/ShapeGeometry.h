#pragma once

#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "host/physics/ColliderShape.h"

namespace host {

// Exact tests against box, sphere and capsule shapes, and the triangulation of every shape kind.
// Rays start outside: a ray whose origin is inside a shape does not hit it.
class ShapeGeometry {
 public:
  struct RayHit {
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
  };

  // First hit of the ray origin + t * direction (direction of unit length), 0 <= t <= maxDistance,
  // on a box, sphere or capsule; none for meshes, misses and origins inside the shape.
  static std::optional<RayHit> Raycast(const ColliderShape& shape, const glm::vec3& origin, const glm::vec3& direction,
                                       float maxDistance);
  // Whether a sphere touches or overlaps a box, sphere or capsule (false for meshes).
  static bool SphereOverlaps(const ColliderShape& shape, const glm::vec3& center, float radius);
  // Whether two shapes touch or overlap, for boxes, spheres and capsules; none when a mesh is involved.
  static std::optional<bool> Overlaps(const ColliderShape& a, const ColliderShape& b);
  struct SweepContact {
    float fraction = 0.0f;   // of the motion
    glm::vec3 normal{0.0f};  // unit, from the obstacle towards the moving capsule
    glm::vec3 point{0.0f};   // on the obstacle
  };
  // First touch of a capsule (segment a-b, radius) moving by `motion` with triangle (p, q, r), or
  // with a box, or with a sphere or capsule `round`; none when it never gets within reach or moves away.
  static std::optional<SweepContact> SweepCapsuleTriangle(const glm::vec3& a, const glm::vec3& b, float radius,
                                                          const glm::vec3& motion, const glm::vec3& p,
                                                          const glm::vec3& q, const glm::vec3& r);
  static std::optional<SweepContact> SweepCapsuleBox(const glm::vec3& a, const glm::vec3& b, float radius,
                                                     const glm::vec3& motion, const ColliderShape& box);
  static std::optional<SweepContact> SweepCapsuleRound(const glm::vec3& a, const glm::vec3& b, float radius,
                                                       const glm::vec3& motion, const ColliderShape& round);
  // Point of triangle (a, b, c) closest to p.
  static glm::vec3 ClosestOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
  // Point of segment (a, b) closest to p.
  static glm::vec3 ClosestOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b);

  // Appends the world-space surface of `shape`: vertices, and three indices per triangle into them,
  // wound so that cross(b - a, c - a) points out of the solid. Mesh triangles keep their own winding
  // (flipped under a mirroring scale); invalid mesh indices are skipped.
  static void AppendTriangles(const ColliderShape& shape, std::vector<glm::vec3>& vertices, std::vector<int>& indices);
};

}  // namespace host
