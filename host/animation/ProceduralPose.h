#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "host/Component.h"
#include "host/Ref.h"

namespace host {

class Animator;
class Transform;

// A small procedural pose driven by the Animator on the same object, for creatures without
// authored clips. It poses `body` (default: the child named "Body", else the first child) relative to
// its pose when the driver started, in its late update on game time (a paused game freezes it):
// - while the bool `movingBool` is true the body hops `bobHeight` at each of `stepRate` steps a second
//   and rolls `swayAngle` degrees to alternate sides (blended in and out over `blendTime`);
// - the trigger `attackTrigger` plays a lunge: `lungeDistance` forward and `lungeAngle` degrees pitched
//   down at its middle, over `attackDuration` (taken only while alive; a new one restarts the lunge);
// - the trigger `deadTrigger` tips the body `deathAngle` degrees onto its side over `deathDuration` and
//   holds it there; walking and lunges stop.
// With `walkSpeed` above 0 the body also walks while its object moves faster than that (world units
// a second), for creatures whose code never sets the bool.
// A parameter name that is empty or not declared on the animator is ignored. Runs after other
// components' late updates, so a trigger set during a frame is taken in that frame.
class ProceduralPose : public Component, public LateUpdates {
 public:
  ProceduralPose() = default;
  // Copies the settings and the rest pose; the copy starts still.
  ProceduralPose(const ProceduralPose& other);

  Ref<Transform> body;
  std::string movingBool = "IsMoving";
  std::string attackTrigger = "Attack";
  std::string deadTrigger = "Dead";
  float bobHeight = 0.06f;      // world units
  float stepRate = 2.0f;        // steps per second
  float swayAngle = 5.0f;       // degrees
  float blendTime = 0.2f;       // seconds
  float lungeDistance = 0.35f;  // world units
  float lungeAngle = 12.0f;     // degrees
  float attackDuration = 0.5f;  // seconds
  float deathAngle = 90.0f;     // degrees
  float deathDuration = 0.6f;   // seconds
  float walkSpeed = 0.0f;       // world units per second; 0: only the bool makes it walk

  // 0 at rest, 1 while fully walking.
  float MoveWeight() const { return moveWeight_; }
  // True while a lunge plays.
  bool IsLunging() const { return attackTime_ >= 0.0f; }
  bool IsDead() const { return dead_; }

  void OnStart() override;
  void OnLateUpdate() override;

 private:
  Transform* Target();

  Transform* rested_ = nullptr;  // the transform whose rest pose is held below
  glm::vec3 restPosition_{0.0f};
  glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool restCopied_ = false;  // the rest pose came with a copy and belongs to the copied body
  float moveWeight_ = 0.0f;
  float phase_ = 0.0f;        // steps taken
  float attackTime_ = -1.0f;  // seconds into the lunge; negative when none plays
  bool dead_ = false;
  bool atRest_ = false;           // the target holds its rest pose (nothing to write until something moves)
  glm::vec3 lastPosition_{0.0f};  // the object's, for walkSpeed
  bool hasLastPosition_ = false;
  float deathTime_ = 0.0f;
  bool warnedNoBody_ = false;
};

}  // namespace host
