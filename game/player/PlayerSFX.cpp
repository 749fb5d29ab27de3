/*
 * Logs the clip's name, then plays it through PlayWithVariedPitch on audioSource; an empty clip is
 * logged with an empty name and still passed on, so the log line does not prove a sound.
 */
#include "game/player/PlayerSFX.h"

#include "game/GameSingleton.h"
#include "game/player/VariedPitch.h"
#include "host/Engine.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/registry/TypeBuilder.h"

void PlayerSFX::OnCreate() { ClaimSingleton(instance, *this); }

void PlayerSFX::PlaySound(const host::Ref<host::AudioClip>& clip, float volume) {
  const host::AudioClip* played = clip.Get();
  GetEngine().LogInfo("Played " + (played ? played->Name() : std::string()));
  PlayWithVariedPitch(*this, "PlayerSFX", audioSource.Get(), clip, volume);
}

HOST_REGISTER(PlayerSFX) {
  type.Base<host::Component>()
      .StaticField("instance", &PlayerSFX::instance)
      .Field("audioSource", &PlayerSFX::audioSource);
}
