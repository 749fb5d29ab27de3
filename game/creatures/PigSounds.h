#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace host {
class AudioClip;
class AudioSource;
}  // namespace host

// The pen's two looping pig noises, louder (by indoorFactor) while the player is indoors.
class PigSounds : public host::Component, public host::Updates {
 public:
  host::Ref<host::AudioSource> source1;
  host::Ref<host::AudioSource> source2;
  // Looping clips of source1 and source2.
  host::Ref<host::AudioClip> clip1;
  host::Ref<host::AudioClip> clip2;
  float volume1 = 1.0f;
  float volume2 = 1.0f;
  // Multiplies both volumes while the player is indoors.
  float indoorFactor = 2.0f;
  // Audible range given to both sources.
  float maxDistance = 10.0f;

  void OnStart() override;
  void OnUpdate() override;
};
