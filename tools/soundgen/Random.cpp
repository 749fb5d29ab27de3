/*
 * Turns a 64-bit seed into repeatable numbers of several shapes. Each of them comes from NextU32,
 * which moves the shared state on by one step, so adding or reordering draws changes all that
 * follow.
 */
#include "tools/soundgen/Random.h"

#include <cmath>
#include <numbers>

namespace soundgen {

// The low bit is forced to 1 because the step reaches all 2^64 states only with an odd increment.
Random::Random(std::uint64_t seed) : increment_((seed << 1u) | 1u) {
  NextU32();
  state_ += seed ^ 0x853c49e6748fea9bULL;
  NextU32();
}

std::uint64_t Random::SeedFrom(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

std::uint32_t Random::NextU32() {
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + increment_;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rotation = static_cast<std::uint32_t>(old >> 59u);
  // The mask turns the undefined shift by 32, at rotation 0, into a shift by 0.
  return (xorshifted >> rotation) | (xorshifted << ((32u - rotation) & 31u));
}

double Random::Uniform() { return NextU32() * (1.0 / 4294967296.0); }

double Random::Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

double Random::Bipolar() { return 2.0 * Uniform() - 1.0; }

int Random::Int(int lo, int hi) { return lo + static_cast<int>(Uniform() * (hi - lo + 1)); }

bool Random::Chance(double p) { return Uniform() < p; }

double Random::Normal() {
  // Lies in (0, 1], so the logarithm never gets 0.
  const double u1 = 1.0 - Uniform();
  const double u2 = Uniform();
  return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

Random Random::Fork() {
  const std::uint64_t seed = (std::uint64_t(NextU32()) << 32u) | NextU32();
  return Random(seed);
}

}  // namespace soundgen
