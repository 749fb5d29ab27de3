/*
 * Runs a one-time scare in stages: entering the trigger settles two objectives and silences the
 * pigs, a delayed call starts the footsteps, and a routine moves their audio source while they
 * sound. The triggered flag blocks a second run.
 */
#include "game/creatures/PenScare.h"

#include <algorithm>

#include "game/flow/ObjectiveManager.h"
#include "host/Transform.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/physics/Collider.h"
#include "host/registry/TypeBuilder.h"

void PenScare::OnTriggerEnter(host::Collider& other) {
  if (other.GetOwner().tag != "Player" || triggered) return;
  ObjectiveManager::instance->CompleteObjective("feedpigs");
  ObjectiveManager::instance->CompleteObjective("slaughterpig");
  pigNoises->SetActive(false);
  triggered = true;
  // The call is made by name, so this string has to match the method name registered below.
  CallLater("PlayFootStepsClip", footstepsStartDelay);
}

void PenScare::PlayFootStepsClip() {
  StartRoutine(MoveAudioSource());
  audioSource->volume = footstepsVolume;
  audioSource->PlayOneShot(footstepsClip);
}

host::Routine PenScare::MoveAudioSource() {
  host::Transform& source = audioSource->GetTransform();
  const glm::vec3 startPos = source.Position();
  const glm::vec3 targetPos = audioDestination->Position();
  float elapsed = 0.0f;
  while (elapsed < travelDuration) {
    elapsed += Time().DeltaTime();
    // The last frame usually overshoots: with a duration of 3, an elapsed time of 3.02 would give
    // 1.007, which the clamp cuts to 1.
    source.SetPosition(startPos + std::clamp(elapsed / travelDuration, 0.0f, 1.0f) * (targetPos - startPos));
    co_await host::NextFrame();
  }
  // Also places the source when travelDuration is 0 and the loop never runs.
  source.SetPosition(targetPos);
}

HOST_REGISTER(PenScare) {
  type.Base<host::Component>()
      .Field("audioSource", &PenScare::audioSource)
      .Field("footstepsClip", &PenScare::footstepsClip)
      .Field("footstepsVolume", &PenScare::footstepsVolume)
      .Field("audioDestination", &PenScare::audioDestination)
      .Field("travelDuration", &PenScare::travelDuration)
      .Field("triggered", &PenScare::triggered)
      .Field("footstepsStartDelay", &PenScare::footstepsStartDelay)
      .Field("pigNoises", &PenScare::pigNoises)
      .Method("PlayFootStepsClip", &PenScare::PlayFootStepsClip);
}
