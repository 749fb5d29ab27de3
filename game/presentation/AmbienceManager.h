#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace host {
class AudioClip;
class AudioSource;
}  // namespace host

// Plays the day or night ambience loop, softened while the player is indoors.
class AmbienceManager : public host::Component, public host::Updates {
 public:
  static inline host::Ref<AmbienceManager> instance;

  host::Ref<host::AudioSource> audioSource;
  host::Ref<host::AudioClip> dayAmbienceClip;
  float dayAmbienceVolume = 1.0f;
  host::Ref<host::AudioClip> nightAmbienceClip;
  float nightAmbienceVolume = 1.0f;
  float indoorsVolumeFactor = 0.5f;
  // The player is indoors (every day starts in the farmhouse).
  bool isIndoors = true;
  // Volume of the loop now playing, before the indoor factor.
  float currentVolume = 0.0f;

  void DayAmbience();
  void NightAmbience();
  // Restarts the loop with `clip` (an absent clip leaves the current loop playing).
  void PlayAmbience(const host::Ref<host::AudioClip>& clip, float volume);
  void StopAmbience();
  // Apply the indoor rule to the source volume once.
  void UpdateVolume();
  void ManageStateChange();
  void InitialiseDay();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  float EffectiveVolume() const;
};
