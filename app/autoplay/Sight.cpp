#include "app/autoplay/Sight.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/autoplay/Goal.h"
#include "host/SceneObject.h"
#include "host/physics/Collider.h"
#include "host/physics/LayerMask.h"
#include "host/physics/PhysicsWorld.h"

namespace app::autoplay {

namespace {

// Points off the centre are this fraction of the way to the shape's surface.
constexpr float kSpread = 0.6f;
// A comfortably visible point is still seen this far off (a tangent: about half a degree).
constexpr float kMargin = 0.009f;

// The centre, then the middles of the faces, of the edges and the corners of the shape's box.
std::vector<glm::vec3> SamplePoints(const host::ColliderShape& shape) {
  glm::vec3 half = shape.halfExtents;
  if (shape.kind == host::ColliderShape::Kind::Sphere) half = glm::vec3(shape.radius);
  if (shape.kind == host::ColliderShape::Kind::Capsule) {
    half = glm::vec3(shape.radius);
    half[shape.axis] += shape.halfSegment;
  }
  std::vector<glm::vec3> points{shape.position};
  for (int ones = 1; ones <= 3; ++ones)
    for (int x = -1; x <= 1; ++x)
      for (int y = -1; y <= 1; ++y)
        for (int z = -1; z <= 1; ++z) {
          if (std::abs(x) + std::abs(y) + std::abs(z) != ones) continue;
          const glm::vec3 local(static_cast<float>(x) * half.x, static_cast<float>(y) * half.y,
                                static_cast<float>(z) * half.z);
          points.push_back(shape.position + shape.rotation * (local * kSpread));
        }
  return points;
}

}  // namespace

std::vector<const host::Collider*> SolidCollidersOf(const host::SceneObject& object) {
  std::vector<const host::Collider*> solid;
  for (const host::Collider* collider : object.GetComponents<host::Collider>())
    if (collider->Enabled() && !collider->IsTrigger()) solid.push_back(collider);
  return solid;
}

glm::vec3 CentreOf(const host::SceneObject& object) {
  const std::vector<const host::Collider*> colliders = SolidCollidersOf(object);
  return colliders.empty() ? object.GetTransform().Position() : colliders.front()->WorldShape().position;
}

std::optional<glm::vec3> VisiblePoint(const host::PhysicsWorld& physics, const glm::vec3& eye,
                                      const host::SceneObject& target, const Goal& goal, float reach) {
  auto seen = [&](const glm::vec3& direction, float distance) {
    const auto hit = physics.Raycast(eye, direction, distance + 0.05f, host::LayerMask::All());
    return hit && goal.Accepts(hit->object.Get());
  };
  std::optional<glm::vec3> grazed;
  for (const host::Collider* collider : SolidCollidersOf(target)) {
    for (const glm::vec3& point : SamplePoints(collider->WorldShape())) {
      const glm::vec3 way = point - eye;
      const float distance = glm::length(way);
      if (distance > reach || distance < 1e-4f) continue;
      const glm::vec3 direction = way / distance;
      if (!seen(direction, distance)) continue;
      // A point seen past the very edge of something else may be missed by a view a hair off: better
      // one whose surroundings are in view too.
      glm::vec3 side = glm::cross(direction, glm::vec3(0.0f, 1.0f, 0.0f));
      if (glm::length(side) < 1e-3f) side = glm::vec3(1.0f, 0.0f, 0.0f);
      side = glm::normalize(side);
      const glm::vec3 up = glm::cross(side, direction);
      bool clear = true;
      for (const glm::vec3& off : {side, -side, up, -up})
        clear = clear && seen(glm::normalize(direction + off * kMargin), distance);
      if (clear) return point;
      if (!grazed) grazed = point;
    }
  }
  return grazed;
}

const host::SceneObject* UnderCrosshair(const host::PhysicsWorld& physics, const glm::vec3& eye,
                                        const glm::vec3& forward, float range) {
  const auto hit = physics.Raycast(eye, forward, range, host::LayerMask::All());
  return hit ? hit->object.Get() : nullptr;
}

}  // namespace app::autoplay
