#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/SceneObject.h"

namespace host {
class AudioClip;
class AudioSource;
class Collider;
}  // namespace host

// A figure of the pig man by the bed that vanishes soon after the player comes close; the note variant
// shows the pig man for a moment once both notes of the house chest have been read.
class PigManBedScare : public host::Component, public host::Updates {
 public:
  // The figure the note variant shows.
  host::Ref<host::SceneObject> pigMan;
  // Seconds from the player's approach to the figure vanishing.
  float disappearTime = 0.5f;
  bool isNoteScare = false;
  bool noteScareTriggered = false;
  // Seconds the note variant's figure stays.
  float noteScareDisappearTime = 3.0f;
  // The sting of the note variant.
  host::Ref<host::AudioSource> audioSource;
  host::Ref<host::AudioClip> attentionClip;
  float attentionvolume = 1.0f;

  // Schedules the vanishing once the day's work is all done.
  void TriggerPigManDisappear();
  void TriggerNoteScare();
  // The delayed call "PigManDisappear": the scare's object (and the figure) goes.
  void PigManDisappear();

  void OnUpdate() override;
  void OnTriggerEnter(host::Collider& other) override;
};
