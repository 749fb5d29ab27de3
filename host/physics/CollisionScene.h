#pragma once

// Internal to host/physics: the Bullet collision world behind PhysicsWorld. Bullet's own types stay
// in CollisionScene.cpp.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "host/physics/ColliderShape.h"
#include "host/physics/LayerMask.h"

namespace host {

class Collider;
class SceneObject;

// What a collision object stands for.
struct ProxyEntry {
  Collider* collider = nullptr;  // null for a body added with PhysicsWorld::AddBody
  SceneObject* owner = nullptr;
  int layer = 0;  // of a body; a collider's layer is its object's
  bool trigger = false;
  bool body = false;
  int participant = 0;  // identity in trigger pairs
};

// A ray's first collider.
struct ProxyHit {
  int proxy = 0;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

// A capsule sweep's first solid collider, at `fraction` of the way.
struct SweepHit {
  int proxy = 0;
  float fraction = 1.0f;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // unit, pointing from the surface towards the capsule
};

// Collision objects by id (ids grow; the first is 1), with the queries the physics service needs.
class CollisionScene {
 public:
  // Decides which solid colliders a controller's sweeps pass through.
  using Skip = std::function<bool(const ProxyEntry&)>;

  CollisionScene();
  CollisionScene(const CollisionScene&) = delete;
  CollisionScene& operator=(const CollisionScene&) = delete;
  ~CollisionScene();

  // Adds an object; throws std::invalid_argument for a shape that cannot be built.
  int Add(const ColliderShape& shape, const ProxyEntry& entry);
  void Remove(int id);
  bool Contains(int id) const;
  // Moves (and if needed resizes) object `id`.
  void Place(int id, const ColliderShape& shape);
  const ColliderShape& Shape(int id) const;
  ProxyEntry& Entry(int id);
  const ProxyEntry& Entry(int id) const;
  void Bounds(int id, glm::vec3& min, glm::vec3& max) const;

  // First collider (not a body) on a layer of `mask` along the ray; `direction` of unit length.
  // `skip`, when given, passes over more colliders.
  std::optional<ProxyHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                  LayerMask mask, bool hitTriggers, const Skip* skip = nullptr) const;
  // Ids of colliders on a layer of `mask` that touch the sphere, in id order (only the first found
  // when `first`).
  void OverlapSphere(const glm::vec3& center, float radius, LayerMask mask, bool hitTriggers, bool first,
                     std::vector<int>& out) const;
  // Whether the shapes of two objects touch or overlap (two meshes never do).
  bool Touching(int a, int b) const;
  // Ids of objects whose bounds meet the box [min, max].
  void Candidates(const glm::vec3& min, const glm::vec3& max, std::vector<int>& out) const;

  // First solid collider met by an upright capsule moving from `from` to `to` (centres), not counting
  // surfaces it moves along or away from.
  std::optional<SweepHit> SweepCapsule(const glm::vec3& from, const glm::vec3& to, float radius, float halfSegment,
                                       const Skip& skip) const;
  // The deepest overlap of an upright capsule at `center` with a solid collider: the push (along
  // the contact normal) that ends it, or zero when nothing overlaps by more than `tolerance`.
  glm::vec3 DeepestPush(const glm::vec3& center, float radius, float halfSegment, float tolerance,
                        const Skip& skip) const;

  // One collision object (defined with the implementation).
  struct Proxy;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace host
