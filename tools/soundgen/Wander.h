#pragma once

#include <cstdint>

#include "tools/soundgen/Random.h"

namespace soundgen {

// A slowly wandering value: random targets in [lo, hi] about `rate` times a second, joined by smooth
// curves. Used for gusts, hinge speeds, drifting pitches. Each Next() advances one sample.
class Wander {
 public:
  Wander(std::uint64_t seed, double rate, double lo, double hi);
  double Next();

 private:
  Random random_;
  double rate_;
  double lo_, hi_;
  double from_ = 0.0, to_ = 0.0;
  double phase_ = 0.0;
  double step_ = 0.0;
};

}  // namespace soundgen
