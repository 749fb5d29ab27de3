#pragma once

namespace soundgen {

// A phase that runs at a given frequency, read as a sine or as band-limited saw and square waves
// (polyBLEP corrections at the jumps). Each call advances one sample.
class Oscillator {
 public:
  explicit Oscillator(double phase = 0.0) : phase_(phase) {}

  double Sine(double frequency);
  double Saw(double frequency);
  double Square(double frequency, double width = 0.5);
  double Triangle(double frequency);
  // The current phase in [0, 1).
  double Phase() const { return phase_; }

 private:
  double Advance(double frequency);
  double phase_ = 0.0;
  double triangle_ = 0.0;
};

}  // namespace soundgen
