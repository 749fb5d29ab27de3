/*
 * Adds a room's echoes to a signal one sample at a time. The input feeds the combs side by side,
 * and their sum runs through the all-passes in turn. Buffers and positions persist between calls,
 * so a tail left by one signal sounds in the next one processed.
 */
#include "tools/soundgen/Reverb.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

// Mutually prime delay lengths in samples at 44.1 kHz for a mid-sized room.
constexpr int kCombLengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllPassLengths[] = {556, 441, 341, 225};

}  // namespace

// Feedback stays between 0.7 and 0.98, below 1, so the echoes die away.
Reverb::Reverb(double size, double decay, double damping)
    : feedback_(static_cast<float>(0.7 + 0.28 * std::clamp(decay, 0.0, 1.0))),
      damping_(static_cast<float>(0.05 + 0.6 * std::clamp(damping, 0.0, 1.0))) {
  const double scale = 0.35 + 1.3 * std::clamp(size, 0.0, 1.0);
  for (int length : kCombLengths)
    combs_.push_back({std::vector<float>(std::max(8L, std::lround(length * scale)), 0.0f)});
  for (int length : kAllPassLengths)
    allPasses_.push_back({std::vector<float>(std::max(8L, std::lround(length * scale)), 0.0f)});
}

float Reverb::Process(float x) {
  const float input = x * 0.015f;
  float out = 0.0f;
  for (Comb& comb : combs_) {
    const float delayed = comb.buffer[comb.at];
    // A one-pole low-pass inside the loop: each round trip loses more highs than lows.
    comb.store = delayed * (1.0f - damping_) + comb.store * damping_;
    comb.buffer[comb.at] = input + comb.store * feedback_;
    if (++comb.at == comb.buffer.size()) comb.at = 0;
    out += delayed;
  }
  for (AllPass& pass : allPasses_) {
    const float delayed = pass.buffer[pass.at];
    pass.buffer[pass.at] = out + delayed * 0.5f;
    out = delayed - out;
    if (++pass.at == pass.buffer.size()) pass.at = 0;
  }
  return out * 3.0f;
}

void Reverb::Apply(Signal& signal, float dry, float wet) {
  // The length is unchanged, so a tail needs silence at the end of the signal.
  for (float& sample : signal) sample = sample * dry + Process(sample) * wet;
}

}  // namespace soundgen
