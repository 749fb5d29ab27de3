#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <glm/vec3.hpp>

#include "host/navigation/NavMeshPath.h"

namespace host {
class Collider;
class Engine;
class NavigationService;
class SceneObject;
}  // namespace host

namespace app::autoplay {

// The size of the player's body, from its character controller.
struct BodySize {
  float radius = 0.35f;
  float height = 1.8f;
  float stepOffset = 0.45f;  // highest step it walks up
  float slopeLimit = 45.0f;
};

// A navigation mesh made for the player's own body rather than for the creatures: its radius, height,
// step and slope, so that it goes wherever the player can walk (over a stile the pigs cannot climb,
// through a doorway just wide enough). It is built from every solid collider of the world, fixed or
// not (wheat stalks, furniture, a carcass pile, and if asked the creatures where they stand), except
// those of doors and gates (the player opens them) and of the player. It is built again when what
// stands in the way has changed since the last build (a stalk cut, a pile appeared, a pig walked off).
class PlayerNavMesh {
 public:
  // `withCreatures`: the creatures are obstacles where they stand (else they are left out).
  explicit PlayerNavMesh(bool withCreatures);
  ~PlayerNavMesh();
  PlayerNavMesh(const PlayerNavMesh&) = delete;
  PlayerNavMesh& operator=(const PlayerNavMesh&) = delete;

  // Builds the mesh again if the world's obstacles differ from those of the last build. Returns
  // whether it built.
  bool Refresh(const host::Engine& engine, const host::SceneObject& player, const BodySize& body);

  host::NavMeshPath Path(const glm::vec3& from, const glm::vec3& to) const;
  // The mesh point nearest to `point` within `maxDistance`.
  std::optional<glm::vec3> Nearest(const glm::vec3& point, float maxDistance) const;
  // Whether the mesh lets the body walk straight from `from` to `to`.
  bool StraightWay(const glm::vec3& from, const glm::vec3& to) const;

  // Whether `collider` stands in the player's way on this mesh.
  bool IsObstacle(const host::Collider& collider, const host::SceneObject& player) const;

 private:
  bool withCreatures_;
  std::unique_ptr<host::NavigationService> mesh_;
  std::uint64_t signature_ = 0;
};

}  // namespace app::autoplay
