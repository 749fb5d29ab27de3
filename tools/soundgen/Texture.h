#pragma once

#include <functional>
#include <initializer_list>

#include "tools/soundgen/Biquad.h"
#include "tools/soundgen/Random.h"
#include "tools/soundgen/Signal.h"

namespace soundgen {

// A resonance of a struck or rubbed body.
struct Mode {
  double frequency;  // Hz
  double q;          // quality: higher rings longer
  double gain;
};

// Runs one filter over the signal.
void Filter(Signal& signal, Biquad::Type type, double frequency, double q, double gainDb = 0.0);
// A stream of tiny clicks (grit, crackle, crunch): about `rate(t)` a second, of random strength
// and sign, each dying away over `clickSeconds`.
Signal Grains(Random& random, double seconds, const std::function<double(double)>& rate, double clickSeconds = 0.0002);
// White noise shaped by `level(t)`.
Signal NoiseBurst(Random& random, double seconds, const std::function<double(double)>& level);
// The excitation rung through parallel resonators (modal synthesis of wood, metal, bodies).
Signal Resonate(const Signal& excitation, std::initializer_list<Mode> modes);
// A sine whose frequency and level follow `frequency(t)` and `level(t)`.
Signal Tone(double seconds, const std::function<double(double)>& frequency, const std::function<double(double)>& level);
// A short knock of a metal part: a click rung through inharmonic high modes scaled by `pitch`.
Signal MetalClick(Random& random, double pitch, double ring = 1.0);

}  // namespace soundgen
