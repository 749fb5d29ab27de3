/*
 * Builds struck, gritty and ringing sounds from noise, sines and filters. MetalClick shows how the
 * parts combine: a NoiseBurst excites Resonate, and a second, filtered burst is laid over the
 * start. Filters and oscillators are made afresh in each call, but the caller's Random moves on,
 * so the order of calls affects the result.
 */
#include "tools/soundgen/Texture.h"

#include <cmath>

#include "tools/soundgen/Envelope.h"
#include "tools/soundgen/Oscillator.h"

namespace soundgen {

void Filter(Signal& signal, Biquad::Type type, double frequency, double q, double gainDb) {
  Biquad filter(type, frequency, q, gainDb);
  for (float& sample : signal) sample = filter.Process(sample);
}

Signal Grains(Random& random, double seconds, const std::function<double(double)>& rate, double clickSeconds) {
  Signal out(Frames(seconds), 0.0f);
  // The per-sample factor that lets a click fall to 1/e in `clickSeconds`: 0.0002 s is 8.82
  // samples, giving about 0.893. The lower limit of one sample avoids dividing by zero.
  const double keep = std::exp(-kSamplePeriod / std::max(clickSeconds, kSamplePeriod));
  double click = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) * kSamplePeriod;
    // The rate becomes a chance per sample: 441 clicks a second is 0.01. At most one click can
    // start on each sample.
    if (random.Chance(rate(t) * kSamplePeriod)) {
      // Mostly small clicks, now and then a big one.
      const double strength = std::pow(random.Uniform(), 2.5);
      // Added to what is left of earlier clicks, so close ones overlap.
      click += (random.Chance(0.5) ? strength : -strength);
    }
    out[i] = static_cast<float>(click);
    click *= keep;
  }
  return out;
}

Signal NoiseBurst(Random& random, double seconds, const std::function<double(double)>& level) {
  return Synthesize(seconds, [&](double t) { return random.Bipolar() * level(t); });
}

// The result is as long as the excitation, so ringing beyond its end is cut off; pad a short hit
// with silence.
Signal Resonate(const Signal& excitation, std::initializer_list<Mode> modes) {
  Signal out(excitation.size(), 0.0f);
  for (const Mode& mode : modes) {
    Biquad resonator(Biquad::Type::BandPass, mode.frequency, mode.q);
    for (std::size_t i = 0; i < out.size(); ++i)
      out[i] += static_cast<float>(mode.gain * resonator.Process(excitation[i]));
  }
  return out;
}

Signal Tone(double seconds, const std::function<double(double)>& frequency,
            const std::function<double(double)>& level) {
  Oscillator oscillator;
  return Synthesize(seconds, [&](double t) { return oscillator.Sine(frequency(t)) * level(t); });
}

Signal MetalClick(Random& random, double pitch, double ring) {
  // The burst dies within milliseconds; the remaining length, 0.3 s in all at ring 1, gives the
  // resonators time to sound.
  Signal hit = NoiseBurst(random, 0.25 * ring + 0.05, [](double t) { return Envelope::Hit(t, 0.0002, 0.0012); });
  // Some modes are multiplied by this and others divided, so their ratios shift from click to
  // click, not just the overall pitch.
  const double j = random.Range(0.96, 1.04);
  Signal out = Resonate(hit, {{1850.0 * pitch * j, 25.0 * ring, 1.0},
                              {3120.0 * pitch / j, 35.0 * ring, 0.8},
                              {4710.0 * pitch * j, 40.0 * ring, 0.6},
                              {6830.0 * pitch, 45.0 * ring, 0.45},
                              {9270.0 * pitch / j, 50.0 * ring, 0.3}});
  // The direct snap of the contact.
  Signal snap = NoiseBurst(random, 0.01, [](double t) { return Envelope::Hit(t, 0.0001, 0.0008); });
  Filter(snap, Biquad::Type::HighPass, 2500.0, 0.7);
  AddAt(out, snap, 0.0, 0.6f);
  return out;
}

}  // namespace soundgen
