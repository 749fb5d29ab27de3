#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace host {
class AudioClip;
class AudioSource;
}  // namespace host

// The player's one sound source for everything the player does (eating, picking up, the handgun,
// notes, chores). Every sound gets a random pitch in [0.8, 1].
class PlayerSFX : public host::Component {
 public:
  static inline host::Ref<PlayerSFX> instance;

  // The source all player sounds play on (scene value).
  host::Ref<host::AudioSource> audioSource;

  // Logs "Played <clip>", sets the source's volume and a random pitch, and plays `clip` once on top of
  // whatever the source is already playing.
  void PlaySound(const host::Ref<host::AudioClip>& clip, float volume);

  void OnCreate() override;
};
