#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "host/Object.h"
#include "host/Ref.h"

namespace host {

// A mixer with exposed float parameters in decibels. The master mixer's "Volume" scales every
// source (see docs/audio.md); another mixer named as a source's output scales that source too.
// An asset: content/NAME.json holds {"parameters": {"Volume": 0}}; the asset store owns it.
class AudioMixer : public Object {
 public:
  // The parameter that sets the level of everything routed through a mixer.
  static constexpr std::string_view kVolume = "Volume";
  // At or below this level a mixer is silent.
  static constexpr float kSilentDecibels = -80.0f;
  // Levels above this count as this much (keeps gains finite).
  static constexpr float kMaxDecibels = 20.0f;

  // A mixer without parameters.
  AudioMixer() = default;
  // Reads a mixer file (see the class comment). Throws std::runtime_error naming the file and the key
  // for a file that is missing, not JSON, or holds anything else than named numbers.
  static std::unique_ptr<AudioMixer> LoadJson(const std::filesystem::path& file, std::string name);

  // The mixer's name: the last part of its asset name ("Master").
  std::string name;
  // Asset name of the mixer group this one feeds (its "Volume" applies on top), empty: the master
  // only. File key "output". The audio service finds it in the asset store when first needed.
  std::string outputName;
  // That mixer once found (or set directly, when not from the asset store).
  Ref<AudioMixer> output;

  // Declares (or redeclares) an exposed parameter with its starting value.
  void Expose(std::string parameter, float decibels);
  // Sets an exposed parameter. False, changing nothing, for an unknown name or a value that is not finite.
  bool SetFloat(std::string_view parameter, float decibels);
  // Reads an exposed parameter into `decibels`; false for an unknown name.
  bool GetFloat(std::string_view parameter, float& decibels) const;
  // Puts an exposed parameter back to its declared value; false for an unknown name.
  bool ClearFloat(std::string_view parameter);

  // Linear factor of the "Volume" parameter (1 when the mixer does not expose one).
  float VolumeGain() const;
  // 10^(dB/20); 0 at or below -80 dB, capped at +20 dB.
  static float DecibelsToGain(float decibels);

 private:
  struct Parameter {
    float value = 0.0f;
    float declared = 0.0f;
  };
  std::map<std::string, Parameter, std::less<>> parameters_;
};

}  // namespace host
