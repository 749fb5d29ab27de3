/*
 * Sets the volume and a fresh random pitch on the given source, then starts the clip as a
 * one-shot.
 */
#include "game/player/VariedPitch.h"

#include <string>

#include "host/Component.h"
#include "host/Engine.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"

void PlayWithVariedPitch(const host::Component& owner, const char* who, host::AudioSource* source,
                         const host::Ref<host::AudioClip>& clip, float volume) {
  host::Engine& engine = owner.GetEngine();
  if (!source) {
    engine.LogError(std::string(who) + " on '" + owner.GetOwner().name +
                    "': no audioSource set; the sound is not played");
    return;
  }
  // Volume and pitch are written to the source itself and stay there until the next call.
  source->volume = volume;
  source->pitch = engine.GetRandom().Range(0.8f, 1.0f);
  source->PlayOneShot(clip);
}
