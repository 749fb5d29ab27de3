#pragma once

#include <array>
#include <cstdint>

#include "tools/soundgen/Biquad.h"
#include "tools/soundgen/Random.h"

namespace soundgen {

// What a voice does at one moment: the throat's pitch and force and the mouth's resonances.
struct VoiceShape {
  double pitch = 100.0;                                           // fundamental in Hz
  double loudness = 1.0;                                          // level of the voiced pulses
  double breath = 0.1;                                            // level of the breath noise
  double roughness = 0.0;                                         // 0..1: uneven alternate pulses (growl, creak)
  std::array<double, 4> formants{500.0, 1500.0, 2500.0, 3500.0};  // resonance centres in Hz
  std::array<double, 4> bandwidths{80.0, 120.0, 160.0, 200.0};    // their widths in Hz
  std::array<double, 4> gains{1.0, 0.7, 0.4, 0.2};                // their levels
};

// A source-filter voice: glottal pulses (rising and closing cosine flow, its slope radiated) with
// jitter, shimmer and a breath noise, through four parallel formant resonators. Pig grunts, squeals
// and the pig man's cries are voices. Each Next() advances one sample.
class Voice {
 public:
  // `jitter` and `shimmer`: relative deviation of each period's length and strength.
  Voice(std::uint64_t seed, double jitter, double shimmer);

  float Next(const VoiceShape& shape);

 private:
  Random random_;
  double jitter_;
  double shimmer_;
  double phase_ = 0.0;
  double periodScale_ = 1.0;
  double pulseLevel_ = 1.0;
  bool odd_ = false;
  double previousFlow_ = 0.0;
  int untilRetune_ = 0;
  std::array<Biquad, 4> formants_;
};

}  // namespace soundgen
