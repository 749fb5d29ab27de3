#pragma once

#include "host/Ref.h"

namespace host {
class AudioClip;
class AudioSource;
class Component;
}  // namespace host

// Plays `clip` once on `source` at `volume` with a random pitch in [0.8, 1], the way every player
// sound is varied. Without a source, logs an error naming `who` and `owner`'s object, and plays nothing.
void PlayWithVariedPitch(const host::Component& owner, const char* who, host::AudioSource* source,
                         const host::Ref<host::AudioClip>& clip, float volume);
