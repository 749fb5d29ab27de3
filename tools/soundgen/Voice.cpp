#include "tools/soundgen/Voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/soundgen/Signal.h"

namespace soundgen {

namespace {

// Glottal flow over one period: opens over 36 % of it, closes faster, stays shut for the rest.
double GlottalFlow(double phase) {
  constexpr double kOpening = 0.36;
  constexpr double kClosing = 0.24;
  if (phase < kOpening) return 0.5 - 0.5 * std::cos(std::numbers::pi * phase / kOpening);
  if (phase < kOpening + kClosing) return std::cos(0.5 * std::numbers::pi * (phase - kOpening) / kClosing);
  return 0.0;
}

constexpr int kRetuneInterval = 16;

}  // namespace

Voice::Voice(std::uint64_t seed, double jitter, double shimmer) : random_(seed), jitter_(jitter), shimmer_(shimmer) {}

float Voice::Next(const VoiceShape& shape) {
  if (untilRetune_-- <= 0) {
    untilRetune_ = kRetuneInterval;
    for (std::size_t i = 0; i < formants_.size(); ++i)
      formants_[i].Set(Biquad::Type::BandPass, shape.formants[i],
                       shape.formants[i] / std::max(20.0, shape.bandwidths[i]));
  }
  const double pitch = std::max(20.0, shape.pitch);
  const double step = pitch * periodScale_ * kSamplePeriod;
  phase_ += step;
  if (phase_ >= 1.0) {
    // A new period: its own length and strength; rough voices alternate long-strong and short-weak.
    phase_ -= std::floor(phase_);
    odd_ = !odd_;
    const double alternate = shape.roughness * (odd_ ? 0.25 : -0.25);
    periodScale_ = std::clamp(1.0 + jitter_ * random_.Normal() + alternate, 0.5, 1.6);
    pulseLevel_ = std::clamp(1.0 + shimmer_ * random_.Normal() - (odd_ ? shape.roughness * 0.6 : 0.0), 0.0, 2.0);
  }
  const double flow = GlottalFlow(phase_);
  // The lips radiate the slope of the flow; dividing by the step keeps the level independent of pitch.
  const double slope = (flow - previousFlow_) / std::max(step, 1e-6) * 0.12;
  previousFlow_ = flow;
  const double breath = random_.Bipolar() * (0.35 + 0.65 * flow);
  const double source = slope * pulseLevel_ * shape.loudness + breath * shape.breath;
  double out = 0.0;
  for (std::size_t i = 0; i < formants_.size(); ++i)
    out += shape.gains[i] * formants_[i].Process(static_cast<float>(source));
  return static_cast<float>(out);
}

}  // namespace soundgen
