#pragma once

#include <cstdint>

#include "tools/soundgen/Random.h"

namespace soundgen {

// Noise sources of different colours from one seeded stream. Each call gives one sample, about -1..1.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : random_(seed) {}

  // Every frequency equally strong.
  double White();
  // −3 dB per octave (a filter bank on white noise).
  double Pink();
  // −6 dB per octave (leaky integrated white noise).
  double Brown();
  // The stream behind it, for events that need numbers of their own.
  Random& Source() { return random_; }

 private:
  Random random_;
  double b0_ = 0, b1_ = 0, b2_ = 0, b3_ = 0, b4_ = 0, b5_ = 0, b6_ = 0;
  double brown_ = 0;
};

}  // namespace soundgen
