#include "host/Random.h"

#include <sstream>

#include <algorithm>

namespace host {

std::string Random::State() const {
  std::ostringstream out;
  out << engine_;
  return out.str();
}

bool Random::SetState(const std::string& state) {
  std::istringstream in(state);
  std::mt19937 restored;
  in >> restored;
  if (in.fail()) return false;
  in >> std::ws;
  if (!in.eof()) return false;
  engine_ = restored;
  return true;
}

namespace {
constexpr std::uint32_t kUnitSteps = (1u << 24) - 1;
}

float Random::UnitFromDraw(std::uint32_t draw) {
  // Division is correctly rounded, so this is the same value on every IEEE platform.
  return static_cast<float>(draw >> 8) / static_cast<float>(kUnitSteps);
}

float Random::Value() { return UnitFromDraw(NextBits()); }

float Random::Range(float minInclusive, float maxInclusive) {
  const double t = static_cast<double>(NextBits() >> 8) / static_cast<double>(kUnitSteps);
  // Separate statements keep compilers from fusing these into FMA, which would change results
  // between platforms. The weighted form hits both bounds exactly and cannot overflow.
  const double low = static_cast<double>(minInclusive) * (1.0 - t);
  const double high = static_cast<double>(maxInclusive) * t;
  const float value = static_cast<float>(low + high);
  const auto [lo, hi] = std::minmax(minInclusive, maxInclusive);
  return std::clamp(value, lo, hi);
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Lemire's multiply-and-reject: unbiased, usually one draw.
  std::uint64_t product = static_cast<std::uint64_t>(NextBits()) * span;
  auto low = static_cast<std::uint32_t>(product);
  if (low < span) {
    const std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      product = static_cast<std::uint64_t>(NextBits()) * span;
      low = static_cast<std::uint32_t>(product);
    }
  }
  const auto offset = static_cast<std::int64_t>(product >> 32);
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + offset);
}

}  // namespace host
