/*
 * Glides between random targets on half a cosine, which is flat at both ends, so stretches join
 * without a jump or a kink.
 */
#include "tools/soundgen/Wander.h"

#include <cmath>
#include <numbers>

#include "tools/soundgen/Signal.h"

namespace soundgen {

Wander::Wander(std::uint64_t seed, double rate, double lo, double hi) : random_(seed), rate_(rate), lo_(lo), hi_(hi) {
  from_ = random_.Range(lo, hi);
  to_ = random_.Range(lo, hi);
  step_ = rate_ * kSamplePeriod * random_.Range(0.7, 1.3);
}

double Wander::Next() {
  const double x = 0.5 - 0.5 * std::cos(std::numbers::pi * phase_);
  const double value = from_ + (to_ - from_) * x;
  phase_ += step_;
  if (phase_ >= 1.0) {
    // The overshoot is carried on, not dropped: a phase of 1.003 starts the next stretch at 0.003.
    phase_ -= 1.0;
    from_ = to_;
    to_ = random_.Range(lo_, hi_);
    // Each stretch lasts a little more or less than 1 / rate.
    step_ = rate_ * kSamplePeriod * random_.Range(0.7, 1.3);
  }
  return value;
}

}  // namespace soundgen
