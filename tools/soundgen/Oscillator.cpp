/*
 * Turns a running phase into waveforms, smoothing the jumps of saw and square. All shapes share
 * the one phase, so each call of any of them moves it on.
 */
#include "tools/soundgen/Oscillator.h"

#include <cmath>
#include <numbers>

#include "tools/soundgen/Signal.h"

namespace soundgen {

namespace {

// The polyBLEP residual around a jump at phase 0, for a phase step `dt`.
double Blep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

double Oscillator::Advance(double frequency) {
  const double now = phase_;
  phase_ += frequency * kSamplePeriod;
  // floor() also brings the phase back into range when a negative frequency runs it backwards.
  phase_ -= std::floor(phase_);
  return now;
}

double Oscillator::Sine(double frequency) { return std::sin(2.0 * std::numbers::pi * Advance(frequency)); }

double Oscillator::Saw(double frequency) {
  const double dt = std::fabs(frequency) * kSamplePeriod;
  const double t = Advance(frequency);
  return 2.0 * t - 1.0 - Blep(t, dt);
}

double Oscillator::Square(double frequency, double width) {
  const double dt = std::fabs(frequency) * kSamplePeriod;
  const double t = Advance(frequency);
  double value = t < width ? 1.0 : -1.0;
  value += Blep(t, dt);
  // The falling edge sits at `width`, so the phase is shifted to put that jump at 0.
  double shifted = t - width;
  if (shifted < 0.0) shifted += 1.0;
  value -= Blep(shifted, dt);
  return value;
}

double Oscillator::Triangle(double frequency) {
  // A leaky integral of the square wave.
  const double square = Square(frequency);
  // Over half a period the square adds 4 * f / (2 * f) = 2, the swing from -1 to 1.
  triangle_ = 0.999 * triangle_ + 4.0 * frequency * kSamplePeriod * square;
  return triangle_;
}

}  // namespace soundgen
