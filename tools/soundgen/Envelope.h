#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

namespace soundgen {

// A level over time drawn through breakpoints (seconds, level), joined by smooth (cosine) segments.
// Before the first point it holds the first level, after the last the last level.
class Envelope {
 public:
  Envelope(std::initializer_list<std::pair<double, double>> points);
  explicit Envelope(std::vector<std::pair<double, double>> points);

  double At(double t) const;
  // The time of the last breakpoint.
  double End() const;

  // A struck sound: a raised-cosine rise over `attack` seconds, then an exponential fall with time
  // constant `tau`. 0 before t = 0.
  static double Hit(double t, double attack, double tau);

 private:
  std::vector<std::pair<double, double>> points_;
};

}  // namespace soundgen
