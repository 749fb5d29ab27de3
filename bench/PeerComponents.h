#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "host/Component.h"
#include "host/Random.h"

namespace host {
class CharacterController;
class NavigationService;
class PhysicsWorld;
}  // namespace host

// The per-frame work of the peer workload (docs/performance.md): wandering pigs that walk
// navigation paths with collide-and-slide, a player running laps of a ring road with its probes,
// trigger volumes that count, and components that only count their frames.
namespace bench_support {

// Walks to a random point near it inside a square pen along a navigation path, at `speed` with
// collide-and-slide, then rests 1 to 3 s. A pig slower than 0.1 m/s for 5 s while on a path counts
// as stuck and drops the path.
class PeerPig : public host::Component, public host::Updates {
 public:
  float penHalfSize = 10.0f;  // the pen is |x|, |z| <= this around the origin
  float reach = 3.0f;         // targets lie within this of the pig along x and z
  float speed = 1.5f;
  std::uint32_t seed = 1;

  float metres = 0.0f;  // walked, as slid
  int stuck = 0;
  int paths = 0;

  void OnStart() override;
  void OnUpdate() override;

 private:
  void Rest();
  void PlanWalk();

  host::Random random_;
  host::CharacterController* body_ = nullptr;
  const host::NavigationService* navigation_ = nullptr;
  std::vector<glm::vec3> corners_;
  size_t corner_ = 0;
  float restLeft_ = 0.0f;
  float slowFor_ = 0.0f;
};

// Runs counter-clockwise (seen from above) round a circle of `radius` at `speed`, falling under
// gravity, and probes the world every frame: a ray ahead at eye height, a sphere at its feet and a
// ray down from its centre. Everything on `ownLayer` is left out of the probes.
class PeerRunner : public host::Component, public host::Updates {
 public:
  float radius = 30.0f;
  float speed = 5.0f;
  int ownLayer = 8;

  double turns = 0.0;  // laps run
  int frames = 0;
  int aheadHits = 0, feetHits = 0, downHits = 0;

  void OnStart() override;
  void OnUpdate() override;

 private:
  host::CharacterController* body_ = nullptr;
  const host::PhysicsWorld* physics_ = nullptr;
  float fallSpeed_ = 0.0f;
  float lastAngle_ = 0.0f;
};

// Counts the bodies that enter and leave its trigger volume.
class TriggerCounter : public host::Component {
 public:
  int enters = 0, exits = 0;

  void OnTriggerEnter(host::Collider&) override { ++enters; }
  void OnTriggerExit(host::Collider&) override { ++exits; }
};

// Counts its frames: the least a component with a per-frame hook can do.
class FrameCounter : public host::Component, public host::Updates {
 public:
  int frames = 0;

  void OnUpdate() override { ++frames; }
};

}  // namespace bench_support
