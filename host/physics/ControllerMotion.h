#pragma once

// Internal to host/physics: the collide-and-slide move of a character controller's capsule.

#include <glm/vec3.hpp>

#include "host/physics/CollisionFlags.h"
#include "host/physics/CollisionScene.h"

namespace host {

// One Move of an upright capsule through a CollisionScene, in three passes like a player expects:
// up (the upward part of the offset), sideways (sliding along what it meets, stepping onto ledges
// up to the step offset, never up slopes steeper than the slope limit) and down (the downward part:
// it stops on walkable ground and slides down steeper slopes). Sweeps use the capsule grown by the
// skin, so the real capsule stays that far from what it touches.
class ControllerMotion {
 public:
  struct Settings {
    float radius = 0.5f;       // of the real capsule
    float halfSegment = 0.5f;  // half the distance between its end sphere centres
    float skin = 0.08f;
    float stepOffset = 0.3f;
    float slopeCos = 0.7071f;  // cosine of the slope limit
    bool grounded = false;     // at the end of the previous move (stepping needs ground)
    bool depenetrate = true;   // something may have moved into the capsule since its last move
  };
  struct Result {
    glm::vec3 center{0.0f};
    CollisionFlags flags = CollisionFlags::None;
    bool grounded = false;
  };

  ControllerMotion(const CollisionScene& scene, CollisionScene::Skip skip, const Settings& settings);

  // Moves the capsule centred at `center` by `offset`.
  Result Move(glm::vec3 center, const glm::vec3& offset) const;

 private:
  enum class Mode { Up, Side, StepSide, Down, StepDown };
  struct Pass {
    glm::vec3 end{0.0f};
    bool hit = false;
    bool landed = false;      // met walkable ground going down
    glm::vec3 contact{0.0f};  // where it last touched something
  };

  Pass Slide(const glm::vec3& from, const glm::vec3& motion, Mode mode) const;
  std::optional<SweepHit> Sweep(const glm::vec3& from, const glm::vec3& motion) const;
  // Ground the capsule can stand on: a gentle enough surface, or the edge of one (a step's rim).
  bool Walkable(const SweepHit& hit, const glm::vec3& center) const;
  glm::vec3 Depenetrate(glm::vec3 center) const;

  const CollisionScene& scene_;
  CollisionScene::Skip skip_;
  Settings settings_;
  float sweepRadius_;
};

}  // namespace host
