#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace host {
class AudioClip;
class AudioSource;
}  // namespace host

// A fire's crackle: loops exactly while the fire's object is active.
class Fire : public host::Component {
 public:
  host::Ref<host::AudioSource> audioSource;
  // The looping crackle.
  host::Ref<host::AudioClip> fireClip;
  float fireVolume = 1.0f;

  // Starts the crackle's loop.
  void OnEnable() override;
  // Stops the crackle.
  void OnDisable() override;
};
