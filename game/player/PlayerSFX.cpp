#include "game/player/PlayerSFX.h"

#include "game/GameSingleton.h"
#include "host/Engine.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/registry/TypeBuilder.h"

void PlayerSFX::OnCreate() { ClaimSingleton(instance, *this); }

void PlayerSFX::PlaySound(const host::Ref<host::AudioClip>& clip, float volume) {
  const host::AudioClip* played = clip.Get();
  GetEngine().LogInfo("Played " + (played ? played->Name() : std::string()));
  host::AudioSource* source = audioSource.Get();
  if (!source) {
    GetEngine().LogError("PlayerSFX on '" + GetOwner().name + "': no audioSource set; the sound is not played");
    return;
  }
  source->volume = volume;
  source->pitch = GetEngine().GetRandom().Range(0.8f, 1.0f);
  source->PlayOneShot(clip);
}

HOST_REGISTER(PlayerSFX) {
  type.Base<host::Component>()
      .StaticField("instance", &PlayerSFX::instance)
      .Field("audioSource", &PlayerSFX::audioSource);
}
