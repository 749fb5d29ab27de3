#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Routine.h"
#include "host/SceneObject.h"

namespace host {
class AudioClip;
class AudioSource;
class Collider;
class Transform;
}  // namespace host

// The empty pen on the day the pigs are gone: when the player steps in, the pig noises stop, the
// pig chores count as done, and a few seconds later footsteps travel from the pen to a set point.
class PenScare : public host::Component {
 public:
  // Plays the footsteps; its object is moved during the scare.
  host::Ref<host::AudioSource> audioSource;
  host::Ref<host::AudioClip> footstepsClip;
  float footstepsVolume = 1.0f;
  // Where the footsteps end.
  host::Ref<host::Transform> audioDestination;
  float travelDuration = 3.0f;
  bool triggered = false;
  float footstepsStartDelay = 3.0f;
  // Makes the pen's pig noises; switched off by the scare.
  host::Ref<host::SceneObject> pigNoises;

  // The delayed call "PlayFootStepsClip".
  void PlayFootStepsClip();
  host::Routine MoveAudioSource();

  void OnTriggerEnter(host::Collider& other) override;
};
