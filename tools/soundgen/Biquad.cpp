/*
 * Turns a filter type, frequency, quality and gain into five coefficients and runs samples through
 * them one at a time. Set replaces only the coefficients and Process alone advances the two state
 * values, so a sweep continues from the current state; Reset clears that state and leaves the
 * tuning.
 */
#include "tools/soundgen/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/soundgen/Signal.h"

namespace soundgen {

Biquad::Biquad(Type type, double frequency, double q, double gainDb) { Set(type, frequency, q, gainDb); }

void Biquad::Set(Type type, double frequency, double q, double gainDb) {
  // The upper limit keeps w at or below 0.9 pi, so its sine, and with it alpha, stays positive.
  const double f = std::clamp(frequency, 10.0, 0.45 * kSampleRate);
  const double w = 2.0 * std::numbers::pi * f / kSampleRate;
  const double cosW = std::cos(w);
  const double alpha = std::sin(w) / (2.0 * std::max(q, 0.05));
  // The square root of the linear gain, hence 40 and not 20. Peak multiplies by it above and
  // divides below, so +12 dB gives a = 1.995 and a centre gain of a squared, 3.98.
  const double a = std::pow(10.0, gainDb / 40.0);
  double b0 = 1.0, b1 = 0.0, b2 = 0.0, a0 = 1.0, a1 = 0.0, a2 = 0.0;
  switch (type) {
    case Type::LowPass:
      b0 = (1.0 - cosW) / 2.0, b1 = 1.0 - cosW, b2 = b0;
      a0 = 1.0 + alpha, a1 = -2.0 * cosW, a2 = 1.0 - alpha;
      break;
    case Type::HighPass:
      b0 = (1.0 + cosW) / 2.0, b1 = -(1.0 + cosW), b2 = b0;
      a0 = 1.0 + alpha, a1 = -2.0 * cosW, a2 = 1.0 - alpha;
      break;
    case Type::BandPass:
      b0 = alpha, b1 = 0.0, b2 = -alpha;
      a0 = 1.0 + alpha, a1 = -2.0 * cosW, a2 = 1.0 - alpha;
      break;
    case Type::Notch:
      b0 = 1.0, b1 = -2.0 * cosW, b2 = 1.0;
      a0 = 1.0 + alpha, a1 = -2.0 * cosW, a2 = 1.0 - alpha;
      break;
    case Type::Peak:
      b0 = 1.0 + alpha * a, b1 = -2.0 * cosW, b2 = 1.0 - alpha * a;
      a0 = 1.0 + alpha / a, a1 = -2.0 * cosW, a2 = 1.0 - alpha / a;
      break;
    case Type::LowShelf: {
      const double s = 2.0 * std::sqrt(a) * alpha;
      b0 = a * ((a + 1.0) - (a - 1.0) * cosW + s);
      b1 = 2.0 * a * ((a - 1.0) - (a + 1.0) * cosW);
      b2 = a * ((a + 1.0) - (a - 1.0) * cosW - s);
      a0 = (a + 1.0) + (a - 1.0) * cosW + s;
      a1 = -2.0 * ((a - 1.0) + (a + 1.0) * cosW);
      a2 = (a + 1.0) + (a - 1.0) * cosW - s;
      break;
    }
    case Type::HighShelf: {
      const double s = 2.0 * std::sqrt(a) * alpha;
      b0 = a * ((a + 1.0) + (a - 1.0) * cosW + s);
      b1 = -2.0 * a * ((a - 1.0) + (a + 1.0) * cosW);
      b2 = a * ((a + 1.0) + (a - 1.0) * cosW - s);
      a0 = (a + 1.0) - (a - 1.0) * cosW + s;
      a1 = 2.0 * ((a - 1.0) - (a + 1.0) * cosW);
      a2 = (a + 1.0) - (a - 1.0) * cosW - s;
      break;
    }
  }
  // Scales a0 to 1, so that Process needs no division.
  b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
}

float Biquad::Process(float x) {
  const double y = b0_ * x + z1_;
  // The order matters: this needs the new output and the old z2_, which the next line overwrites.
  z1_ = b1_ * x - a1_ * y + z2_;
  z2_ = b2_ * x - a2_ * y;
  return static_cast<float>(y);
}

void Biquad::Reset() { z1_ = z2_ = 0.0; }

}  // namespace soundgen
