#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The acoustics of a place: the parameters of an EFX (EAX) reverb, in its own units. The named
// presets are the farm's places; a zone names one (docs/audio.md).
struct ReverbPreset {
  std::string name;
  float density = 1.0f;        // 0..1
  float diffusion = 1.0f;      // 0..1
  float gain = 0.3162f;        // overall level of the reverb, 0..1
  float gainHF = 0.89f;        // its high frequencies, 0..1
  float gainLF = 1.0f;         // its low frequencies, 0..1
  float decayTime = 1.49f;     // seconds for the late reverb to fall 60 dB (mid frequencies)
  float decayHFRatio = 0.83f;  // how much faster the highs decay (0.1..2)
  float decayLFRatio = 1.0f;
  float reflectionsGain = 0.05f;  // early reflections, 0..3.16
  float reflectionsDelay = 0.007f;
  float lateReverbGain = 1.26f;  // 0..10
  float lateReverbDelay = 0.011f;
  float echoTime = 0.25f;
  float echoDepth = 0.0f;
  float modulationTime = 0.25f;
  float modulationDepth = 0.0f;
  float airAbsorptionGainHF = 0.994f;
  float hfReference = 5000.0f;
  float lfReference = 250.0f;
  bool decayHFLimit = true;

  // The shortest and longest decay time a measurement of this preset may show (from a recorded
  // knock, over its fall from -10 to -30 dB): a short room's early sound falls faster than its
  // late reverb, so it measures down to about half the preset's decay time.
  float MinMeasuredDecay() const;
  float MaxMeasuredDecay() const;

  // The farm's places, by name: "FarmhouseRoom", "FarmhandHouse", "Barn", "YardDay", "YardNight",
  // "Graveyard".
  static const std::vector<ReverbPreset>& Presets();
  // The preset of that name, or none.
  static const ReverbPreset* Find(std::string_view name);
};

}  // namespace host
