#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace host {

// Seedable uniform random numbers. The raw generator is std::mt19937 (its output is fixed by the
// standard); the mapping to floats and ranges is our own, so a seed gives the same sequence with
// every compiler and standard library (replays depend on this). Each call takes one raw draw,
// except Range(int, int), which may take more to stay unbiased.
class Random {
 public:
  static constexpr std::uint32_t kDefaultSeed = 0x5eed;

  // Starts with kDefaultSeed.
  Random() : engine_(kDefaultSeed) {}
  explicit Random(std::uint32_t seed) : engine_(seed) {}

  // Restarts the sequence from `seed`.
  void Seed(std::uint32_t seed) { engine_.seed(seed); }

  // Uniform in [0, 1], both ends included.
  float Value();
  // Uniform between the two bounds, both included; the bounds may be given in either order.
  float Range(float minInclusive, float maxInclusive);
  // Uniform in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // The next raw 32-bit draw.
  std::uint32_t NextBits() { return static_cast<std::uint32_t>(engine_()); }

  // The generator's whole state as text, and back (false, changing nothing, for text that is not one).
  std::string State() const;
  bool SetState(const std::string& state);

  // Maps a raw draw to [0, 1]: the top 24 bits over 2^24 - 1, so 0 and 1 are both reachable.
  static float UnitFromDraw(std::uint32_t draw);

 private:
  std::mt19937 engine_;
};

}  // namespace host
