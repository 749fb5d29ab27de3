#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace host {
class AudioMixer;
}

// The master-volume slider: maps its 0..100 value to the mixer's "Volume" in decibels, remembers it
// under "MasterVolume" and holds the mixer silent while the pause menu is open.
class AudioSlider : public host::Component {
 public:
  static inline host::Ref<AudioSlider> instance;
  static constexpr const char* VolumeKey = "MasterVolume";
  static constexpr float DefaultSliderValue = 60.0f;

  host::Ref<host::AudioMixer> mixer;
  // Last level computed from the slider, in dB.
  float currentVolume = 0.0f;
  bool audioMuted = false;

  // Mixer level for a slider value: -40 dB at 0 up to +10 dB at 100 and above.
  static float SliderToDecibels(float value);

  // The slider's change callback; also run once before the first frame with the stored value.
  void OnChangeSlider(float value);
  void MuteAudio();
  void UnmuteAudio();

  void OnCreate() override;
  void OnStart() override;

 private:
  void SetMixerVolume(float decibels);
};
