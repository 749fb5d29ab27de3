/*
 * Keeps one looping source at a volume made of two parts: currentVolume, set when a loop starts,
 * and the indoor factor, applied by EffectiveVolume. OnUpdate writes the result to the source
 * every frame, so a change of isIndoors is heard even without the event. No loop starts by itself
 * here; DayAmbience or NightAmbience has to be called.
 */
#include "game/presentation/AmbienceManager.h"

#include "game/GameSingleton.h"
#include "game/flow/DayManager.h"
#include "game/presentation/IndoorToggler.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/registry/TypeBuilder.h"

void AmbienceManager::OnCreate() { ClaimSingleton(instance, *this); }

void AmbienceManager::OnEnable() {
  DayManager::initialiseDay.Add(this, &AmbienceManager::InitialiseDay);
  IndoorToggler::indoorStateChanged.Add(this, &AmbienceManager::UpdateVolume);
}

// Mirrors OnEnable: the events belong to the classes and not to an instance, so a handler left in
// place could still be called on a disabled component.
void AmbienceManager::OnDisable() {
  DayManager::initialiseDay.Remove(this, &AmbienceManager::InitialiseDay);
  IndoorToggler::indoorStateChanged.Remove(this, &AmbienceManager::UpdateVolume);
}

void AmbienceManager::OnUpdate() { UpdateVolume(); }

void AmbienceManager::DayAmbience() { PlayAmbience(dayAmbienceClip, dayAmbienceVolume); }

void AmbienceManager::NightAmbience() { PlayAmbience(nightAmbienceClip, nightAmbienceVolume); }

void AmbienceManager::PlayAmbience(const host::Ref<host::AudioClip>& clip, float volume) {
  // Leaving before Stop keeps the running loop and its currentVolume together.
  if (!clip) return;
  audioSource->Stop();
  // Has to be set before EffectiveVolume is read, or the new loop would start at the old one's
  // volume. A volume of 0.8 indoors starts at 0.4 with the default factor.
  currentVolume = volume;
  audioSource->PlayLooped(clip, EffectiveVolume());
}

void AmbienceManager::StopAmbience() { audioSource->Stop(); }

void AmbienceManager::UpdateVolume() { audioSource->volume = EffectiveVolume(); }

void AmbienceManager::ManageStateChange() { UpdateVolume(); }

// Changes only the flag; the source follows at the next UpdateVolume.
void AmbienceManager::InitialiseDay() { isIndoors = true; }

float AmbienceManager::EffectiveVolume() const {
  return isIndoors ? currentVolume * indoorsVolumeFactor : currentVolume;
}

HOST_REGISTER(AmbienceManager) {
  type.Base<host::Component>()
      .StaticField("instance", &AmbienceManager::instance)
      .Field("audioSource", &AmbienceManager::audioSource)
      .Field("dayAmbienceClip", &AmbienceManager::dayAmbienceClip)
      .Field("dayAmbienceVolume", &AmbienceManager::dayAmbienceVolume)
      .Field("nightAmbienceClip", &AmbienceManager::nightAmbienceClip)
      .Field("nightAmbienceVolume", &AmbienceManager::nightAmbienceVolume)
      .Field("indoorsVolumeFactor", &AmbienceManager::indoorsVolumeFactor)
      .Field("isIndoors", &AmbienceManager::isIndoors)
      .Field("currentVolume", &AmbienceManager::currentVolume)
      .Method("DayAmbience", &AmbienceManager::DayAmbience)
      .Method("NightAmbience", &AmbienceManager::NightAmbience)
      .Method("StopAmbience", &AmbienceManager::StopAmbience)
      .Method("UpdateVolume", &AmbienceManager::UpdateVolume)
      .Method("ManageStateChange", &AmbienceManager::ManageStateChange)
      .Method("InitialiseDay", &AmbienceManager::InitialiseDay);
}
