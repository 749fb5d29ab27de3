/*
 * Times footsteps from the Movement flags and picks their sound from the tag of the ground below.
 * Each frame the timer runs first and may set canStep; the ground ray then runs, and a hit on a
 * tagged surface spends canStep on one sound. The timer stands still until that happens, so steps
 * never pile up.
 */
#include "game/player/Footsteps.h"

#include "game/player/VariedPitch.h"

#include "game/player/Movement.h"
#include "host/Engine.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/physics/PhysicsWorld.h"
#include "host/registry/TypeBuilder.h"

void Footsteps::OnCreate() {
  movement = GetComponent<Movement>();
  if (!movement) GetEngine().LogError("Footsteps on '" + GetOwner().name + "': no Movement on the object; no steps");
}

void Footsteps::OnUpdate() {
  if (!movement) return;
  // The timer goes first so that a step falling due this frame can sound in this frame.
  AdvanceTimer();
  TestGround();
}

void Footsteps::AdvanceTimer() {
  const Movement& body = *movement;
  if (!body.isWalking && !body.isSprinting) {
    // Standing still: the first step comes half a period after moving off.
    canStep = false;
    // With stepInterval 1 and walkStepSpeed 2, the timer starts at 0.5 and the first step is due
    // after 0.25 s of walking, later ones 0.5 s apart.
    currentStepInterval = stepInterval * 0.5f;
    return;
  }
  if (!canStep) {
    // Sprinting is tested first, so it sets the rate if both flags are true.
    if (body.isSprinting)
      currentStepInterval += Time().DeltaTime() * sprintStepSpeed;
    else if (body.isWalking)
      currentStepInterval += Time().DeltaTime() * walkStepSpeed;
  }
  if (currentStepInterval >= stepInterval) {
    // Starts again from zero: any overshoot is dropped, so a period is rounded up to whole frames.
    currentStepInterval = 0.0f;
    canStep = true;
  }
}

void Footsteps::TestGround() {
  const host::PhysicsWorld* physics = GetEngine().FindService<host::PhysicsWorld>();
  if (!physics) return;
  const host::Transform& body = GetTransform();
  const std::optional<host::RaycastHit> found = physics->Raycast(body.Position(), -body.Up(), range, ground);
  // Overwritten even while standing still, so a miss never leaves an old surface behind.
  hit = found.value_or(host::RaycastHit{});
  if (!found || !canStep || !hit.object) return;
  // Untagged ground leaves canStep set: the step sounds as soon as a tagged surface is reached.
  const std::string& tag = hit.object->tag;
  // Tags are matched exactly, capital included; the lower-case names passed on are those
  // PlayFootstepSound compares with.
  if (tag == "Stone")
    PlayFootstepSound("stone");
  else if (tag == "Wood")
    PlayFootstepSound("wood");
  else if (tag == "Earth")
    PlayFootstepSound("earth");
}

void Footsteps::PlayFootstepSound(const std::string& surface) {
  host::Ref<host::AudioClip> clip;
  float volume = 0.0f;
  if (surface == "stone") {
    clip = stoneSteps;
    volume = stoneStepsVolume;
  } else if (surface == "wood") {
    clip = woodSteps;
    volume = woodStepsVolume;
  } else if (surface == "earth") {
    clip = earthSteps;
    volume = earthStepsVolume;
  }
  // Cleared for any surface name, even one that matched no clip, which lets the timer run again.
  canStep = false;
  PlayWithVariedPitch(*this, "Footsteps", audioSource.Get(), clip, volume);
}

HOST_REGISTER(Footsteps) {
  type.Base<host::Component>()
      .Field("movement", &Footsteps::movement)
      .Field("audioSource", &Footsteps::audioSource)
      .Field("hit", &Footsteps::hit)
      .Field("range", &Footsteps::range)
      .Field("ground", &Footsteps::ground)
      .Field("woodSteps", &Footsteps::woodSteps)
      .Field("woodStepsVolume", &Footsteps::woodStepsVolume)
      .Field("stoneSteps", &Footsteps::stoneSteps)
      .Field("stoneStepsVolume", &Footsteps::stoneStepsVolume)
      .Field("earthSteps", &Footsteps::earthSteps)
      .Field("earthStepsVolume", &Footsteps::earthStepsVolume)
      .Field("walkStepSpeed", &Footsteps::walkStepSpeed)
      .Field("sprintStepSpeed", &Footsteps::sprintStepSpeed)
      .Field("canStep", &Footsteps::canStep)
      .Field("stepInterval", &Footsteps::stepInterval)
      .Field("currentStepInterval", &Footsteps::currentStepInterval)
      .Method("PlayFootstepSound", &Footsteps::PlayFootstepSound);
}
