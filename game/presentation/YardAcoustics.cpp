/*
 * Polls the ambience source each frame and picks the yard's reverb preset from what is playing, so
 * no day or night event has to reach this component.
 */
#include "game/presentation/YardAcoustics.h"

#include "game/presentation/AmbienceManager.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioReverbZone.h"
#include "host/audio/AudioSource.h"
#include "host/registry/TypeBuilder.h"

bool YardAcoustics::NightAmbiencePlays() {
  const AmbienceManager* ambience = AmbienceManager::instance.Get();
  if (!ambience || !ambience->audioSource || !ambience->nightAmbienceClip) return false;
  // The clip alone does not settle it: a stopped source can still hold the night clip.
  return ambience->audioSource->clip == ambience->nightAmbienceClip && ambience->audioSource->IsPlaying();
}

void YardAcoustics::OnUpdate() {
  if (!zone) return;
  const std::string& preset = NightAmbiencePlays() ? nightPreset : dayPreset;
  // Written only on a difference, so the zone gets one change per switch.
  if (zone->preset != preset) zone->preset = preset;
}

HOST_REGISTER(YardAcoustics) {
  type.Base<host::Component>()
      .Field("zone", &YardAcoustics::zone)
      .Field("dayPreset", &YardAcoustics::dayPreset)
      .Field("nightPreset", &YardAcoustics::nightPreset);
}
