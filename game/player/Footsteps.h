#pragma once

#include <string>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/physics/LayerMask.h"
#include "host/physics/RaycastHit.h"

namespace host {
class AudioClip;
class AudioSource;
}  // namespace host

class Movement;

// Step sounds matched to the surface under the player ("Stone", "Wood" or "Earth" tag on the ground
// collider), at a rate that follows walking or sprinting. Sits beside Movement on the player body.
class Footsteps : public host::Component, public host::Updates {
 public:
  // The Movement on the same object, found when created.
  host::Ref<Movement> movement;
  // The source the steps play on (scene value).
  host::Ref<host::AudioSource> audioSource;
  // The last ground hit, kept between frames (empty after a miss).
  host::RaycastHit hit;
  // Length of the ground ray.
  float range = 0.0f;
  // Layers the ground ray can hit.
  host::LayerMask ground;
  host::Ref<host::AudioClip> woodSteps;
  float woodStepsVolume = 1.0f;
  host::Ref<host::AudioClip> stoneSteps;
  float stoneStepsVolume = 1.0f;
  host::Ref<host::AudioClip> earthSteps;
  float earthStepsVolume = 1.0f;
  // Growth of the step timer per second while walking / sprinting.
  float walkStepSpeed = 0.0f;
  float sprintStepSpeed = 0.0f;
  // A step may sound now (the timer has filled); the timer waits while this is true.
  bool canStep = false;
  // Value the step timer must reach.
  float stepInterval = 0.0f;
  // The step timer.
  float currentStepInterval = 0.0f;

  // One step on `surface` ("stone", "wood" or "earth"): the surface's clip at its volume, random pitch.
  void PlayFootstepSound(const std::string& surface);

  void OnCreate() override;
  void OnUpdate() override;

 private:
  void AdvanceTimer();
  void TestGround();
};
