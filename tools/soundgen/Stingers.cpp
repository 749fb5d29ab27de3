#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/soundgen/Envelope.h"
#include "tools/soundgen/Families.h"
#include "tools/soundgen/Noise.h"
#include "tools/soundgen/Oscillator.h"
#include "tools/soundgen/Reverb.h"
#include "tools/soundgen/Texture.h"
#include "tools/soundgen/Wander.h"

namespace soundgen {

namespace {

// Bowed strings of detuned saws, dulled, trembling: for drones and clusters.
Signal Strings(Random& random, double seconds, double frequency, const Envelope& level, double tremolo) {
  Oscillator a(random.Uniform()), b(random.Uniform()), c(random.Uniform());
  Wander bow(random.NextU32(), 3.0, 0.85, 1.0);
  Biquad dull(Biquad::Type::LowPass, std::min(4000.0, frequency * 6.0), 0.7);
  return Synthesize(seconds, [&](double t) {
    const double vibrato = 1.0 + 0.004 * std::sin(2 * std::numbers::pi * 5.2 * t);
    const double wave =
        a.Saw(frequency * vibrato) + b.Saw(frequency * 1.006 * vibrato) + c.Saw(frequency * 0.995 * vibrato);
    const double shake = 1.0 - tremolo * (0.5 + 0.5 * std::sin(2 * std::numbers::pi * 7.0 * t));
    return dull.Process(static_cast<float>(wave / 3.0)) * level.At(t) * bow.Next() * shake;
  });
}

// A low impact: sub-bass drop and a dark burst of noise.
Signal Impact(Random& random, double depth) {
  Signal boom = Tone(
      3.0, [depth](double t) { return depth * (1.0 + 1.5 * std::exp(-t / 0.05)); },
      [](double t) { return Envelope::Hit(t, 0.003, 0.9); });
  Noise noise(random.NextU32());
  Signal rumble = Synthesize(2.0, [&](double t) { return noise.Brown() * Envelope::Hit(t, 0.002, 0.35); });
  Filter(rumble, Biquad::Type::LowPass, 250.0, 0.7);
  AddAt(boom, rumble, 0.0, 1.2f);
  return boom;
}

// The sting when the figure is seen: a hit and a shrieking string cluster that dies away.
Signal Attention(Random& random) {
  const double seconds = 4.0;
  Signal out = Silence(seconds);
  AddAt(out, Impact(random, 42.0), 0.0, 1.0f);
  const Envelope swell{{0.0, 0.0}, {0.04, 1.0}, {0.6, 0.7}, {3.5, 0.0}};
  // A semitone cluster high up, and a tritone below it.
  for (double f : {1244.5, 1318.5, 1396.9, 932.3, 659.3})
    AddAt(out, Strings(random, seconds, f, swell, 0.4), 0.0, 0.22f);
  for (double f : {82.4, 116.5}) AddAt(out, Strings(random, seconds, f, swell, 0.1), 0.0, 0.35f);
  Reverb hall(0.9, 0.65, 0.4);
  hall.Apply(out, 1.0f, 0.35f);
  return out;
}

// The end screens: a heavy blow, then a dark minor chord with a tritone that swells and fades.
Signal EndScreen(Random& random) {
  const double seconds = 8.0;
  Signal out = Silence(seconds);
  AddAt(out, Impact(random, 36.0), 0.0, 1.0f);
  const Envelope drone{{0.0, 0.0}, {1.0, 1.0}, {4.5, 0.8}, {7.8, 0.0}};
  // A minor with an E-flat gnawing at it.
  for (double f : {55.0, 110.0, 130.8, 164.8, 155.6, 220.0})
    AddAt(out, Strings(random, seconds, f, drone, 0.05), 0.0, f < 100.0 ? 0.5f : 0.25f);
  // A bell-like metal shimmer far off.
  for (double at : {0.6, 2.4, 4.2}) AddAt(out, MetalClick(random, 0.35, 4.0), at, 0.12f);
  Reverb hall(0.95, 0.7, 0.45);
  hall.Apply(out, 1.0f, 0.4f);
  return out;
}

}  // namespace

void AddStingers(std::vector<ClipRecipe>& clips) {
  clips.push_back({"audio/stingers/attention", "a sudden hit and shrieking strings, when the figure is seen", 4.0,
                   false, 0.9f, Attention});
  clips.push_back({"audio/stingers/end_screen", "for either end screen: a heavy blow, then a dark chord that fades",
                   8.0, false, 0.85f, EndScreen});
}

}  // namespace soundgen
