/*
 * Turns breakpoint lists and attack/decay times into levels that the synthesis code samples by
 * time in seconds.
 */
#include "tools/soundgen/Envelope.h"

#include <cmath>
#include <numbers>

namespace soundgen {

Envelope::Envelope(std::initializer_list<std::pair<double, double>> points) : points_(points) {}

Envelope::Envelope(std::vector<std::pair<double, double>> points) : points_(std::move(points)) {}

double Envelope::At(double t) const {
  if (points_.empty()) return 0.0;
  if (t <= points_.front().first) return points_.front().second;
  for (std::size_t i = 1; i < points_.size(); ++i) {
    const auto& [t1, v1] = points_[i];
    if (t < t1) {
      const auto& [t0, v0] = points_[i - 1];
      // Here t0 <= t < t1, so points sharing a time make a jump, not a division by zero. Between
      // (0, 0) and (0.1, 0.8), t = 0.05 gives x = 0.5 and level 0.4.
      const double x = (t - t0) / (t1 - t0);
      return v0 + (v1 - v0) * (0.5 - 0.5 * std::cos(std::numbers::pi * x));
    }
  }
  return points_.back().second;
}

double Envelope::End() const { return points_.empty() ? 0.0 : points_.back().first; }

double Envelope::Hit(double t, double attack, double tau) {
  if (t < 0.0) return 0.0;
  if (t < attack) return 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
  return std::exp(-(t - attack) / tau);
}

}  // namespace soundgen
