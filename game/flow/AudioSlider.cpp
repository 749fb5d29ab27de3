/*
 * Converts the slider's value to decibels, passes it to the mixer and stores it in the settings.
 * OnStart sends the stored value through the same OnChangeSlider as a later change. While muted, a
 * change still updates currentVolume and the setting but leaves the mixer alone, and UnmuteAudio
 * then applies the latest level.
 */
#include "game/flow/AudioSlider.h"

#include <algorithm>
#include <cmath>

#include "game/GameSingleton.h"
#include "game/presentation/HUDController.h"
#include "host/Engine.h"
#include "host/audio/AudioMixer.h"
#include "host/platform/NumberFormat.h"
#include "host/platform/SettingsStore.h"
#include "host/registry/TypeBuilder.h"

namespace {
constexpr float kMutedDecibels = -80.0f;
}

void AudioSlider::OnCreate() { ClaimSingleton(instance, *this); }

// The fallback of 60 equals the MasterVolume default in GameSettings::Keys; the two are separate
// constants and have to be changed together.
void AudioSlider::OnStart() { OnChangeSlider(GetEngine().Settings().GetFloat(VolumeKey).value_or(DefaultSliderValue)); }

float AudioSlider::SliderToDecibels(float value) {
  if (value <= 0.01f) return -40.0f;
  const float t = std::clamp(value / 100.0f, 0.0f, 1.0f);
  // A logarithmic curve that rises fast at the low end: value 50 gives t = 0.5, log10(5.5) = 0.74
  // and so about -3 dB, while 100 gives log10(10) = 1 and +10 dB.
  const float level = std::clamp(std::log10(1.0f + 9.0f * t), 0.0f, 1.0f);
  return 50.0f * level - 40.0f;
}

void AudioSlider::OnChangeSlider(float value) {
  const float level = SliderToDecibels(value);
  if (!audioMuted) SetMixerVolume(level);
  currentVolume = level;
  host::SettingsStore& settings = GetEngine().Settings();
  // The slider value is stored, not the decibels, because OnStart converts it again.
  settings.SetFloat(VolumeKey, value);
  settings.Save();
  GetEngine().LogInfo("attempted to change volume to " + host::FormatShortest(level));
  // The main menu has a slider but no HUD.
  if (HUDController::instance) HUDController::instance->ChangeMasterVolumeText(value);
}

void AudioSlider::MuteAudio() {
  audioMuted = true;
  SetMixerVolume(kMutedDecibels);
}

void AudioSlider::UnmuteAudio() {
  audioMuted = false;
  SetMixerVolume(currentVolume);
}

void AudioSlider::SetMixerVolume(float decibels) {
  // A missing mixer and a mixer that refuses the parameter end in the same warning.
  if (!mixer || !mixer->SetFloat("Volume", decibels))
    GetEngine().LogWarning("AudioSlider: the mixer has no exposed \"Volume\" parameter");
}

HOST_REGISTER(AudioSlider) {
  type.Base<host::Component>()
      .StaticField("instance", &AudioSlider::instance)
      .Field("mixer", &AudioSlider::mixer)
      .Field("currentVolume", &AudioSlider::currentVolume)
      .Field("audioMuted", &AudioSlider::audioMuted)
      .Method("OnChangeSlider", &AudioSlider::OnChangeSlider)
      .Method("MuteAudio", &AudioSlider::MuteAudio)
      .Method("UnmuteAudio", &AudioSlider::UnmuteAudio);
}
