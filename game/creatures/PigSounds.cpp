/*
 * Starts two looping noises before the first frame, then sets their volume anew every frame from
 * the configured volumes and AmbienceManager's indoor flag. A source that is not set is logged
 * once at the start and skipped from then on, so the other noise still plays.
 */
#include "game/creatures/PigSounds.h"

#include "game/presentation/AmbienceManager.h"
#include "host/Engine.h"
#include "host/SceneObject.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/registry/TypeBuilder.h"

void PigSounds::OnStart() {
  if (!source1 || !source2) {
    GetEngine().LogError("PigSounds on '" + GetOwner().name +
                         "': source1 or source2 not set; that noise is not played");
  }
  const std::pair<host::AudioSource*, host::AudioClip*> noises[] = {{source1.Get(), clip1.Get()},
                                                                    {source2.Get(), clip2.Get()}};
  for (const auto& [source, clip] : noises) {
    if (!source) continue;
    source->maxDistance = maxDistance;
    // The source's present volume is only a starting level; OnUpdate replaces it with volume1 or
    // volume2 times the factor.
    source->PlayLooped(clip, source->volume);
  }
}

void PigSounds::OnUpdate() {
  // Without an AmbienceManager the player counts as outdoors. The product starts from volume1 and
  // volume2, not from the source's last volume, so the factor does not pile up: 0.4 indoors with
  // factor 2 is 0.8 on every frame.
  const float factor = AmbienceManager::instance && AmbienceManager::instance->isIndoors ? indoorFactor : 1.0f;
  if (source1) source1->volume = volume1 * factor;
  if (source2) source2->volume = volume2 * factor;
}

HOST_REGISTER(PigSounds) {
  type.Base<host::Component>()
      .Field("source1", &PigSounds::source1)
      .Field("source2", &PigSounds::source2)
      .Field("clip1", &PigSounds::clip1)
      .Field("clip2", &PigSounds::clip2)
      .Field("volume1", &PigSounds::volume1)
      .Field("volume2", &PigSounds::volume2)
      .Field("indoorFactor", &PigSounds::indoorFactor)
      .Field("maxDistance", &PigSounds::maxDistance);
}
