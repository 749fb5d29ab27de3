#pragma once

namespace soundgen {

// A second-order filter (the usual audio-cookbook designs), transposed direct form II. Set() may be
// called between samples to sweep it; the state is kept.
class Biquad {
 public:
  enum class Type { LowPass, HighPass, BandPass, Notch, Peak, LowShelf, HighShelf };

  // A filter that passes everything unchanged.
  Biquad() = default;
  // `frequency` in Hz (held within 10 Hz and 45 % of the sample rate); `q` the quality; `gainDb` for
  // Peak and the shelves. BandPass has 0 dB at its centre.
  Biquad(Type type, double frequency, double q, double gainDb = 0.0);

  void Set(Type type, double frequency, double q, double gainDb = 0.0);
  float Process(float x);
  void Reset();

 private:
  double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
  double z1_ = 0.0, z2_ = 0.0;
};

}  // namespace soundgen
