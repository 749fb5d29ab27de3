#pragma once

#include <cstdint>
#include <string_view>

namespace soundgen {

// A small deterministic random source (PCG32): the same seed gives the same numbers on every run,
// so the generated clips are reproducible byte for byte.
class Random {
 public:
  explicit Random(std::uint64_t seed);
  // A seed made from a text (FNV-1a), so each clip's numbers depend only on its name.
  static std::uint64_t SeedFrom(std::string_view text);

  std::uint32_t NextU32();
  // Uniform in [0, 1).
  double Uniform();
  // Uniform in [lo, hi).
  double Range(double lo, double hi);
  // Uniform in [-1, 1).
  double Bipolar();
  // An integer in [lo, hi].
  int Int(int lo, int hi);
  // True with probability p.
  bool Chance(double p);
  // Normally distributed with mean 0 and deviation 1.
  double Normal();
  // A new source whose numbers do not depend on later use of this one.
  Random Fork();

 private:
  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 0;
};

}  // namespace soundgen
