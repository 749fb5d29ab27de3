#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "tools/soundgen/Envelope.h"
#include "tools/soundgen/Families.h"
#include "tools/soundgen/Noise.h"
#include "tools/soundgen/Reverb.h"
#include "tools/soundgen/Texture.h"
#include "tools/soundgen/Wander.h"

namespace soundgen {

namespace {

// Stick-slip friction of a hinge: a train of slips whose rate follows the hinge's speed. A steady rate
// sings (the creak's pitch), an unsteady one grinds.
Signal HingeTrain(Random& random, double seconds, const std::function<double(double)>& rate,
                  const std::function<double(double)>& level, double steadiness) {
  double phase = 0.0;
  return Synthesize(seconds, [&](double t) {
    phase += rate(t) * kSamplePeriod * (1.0 + (1.0 - steadiness) * 0.6 * random.Bipolar());
    if (phase < 1.0) return 0.0;
    phase -= std::floor(phase);
    return level(t) * (0.7 + 0.3 * random.Uniform());
  });
}

// A wooden door on old iron hinges: a long, wavering creak and a soft knock as it comes to rest.
Signal DoorCreak(Random& random, double pitch) {
  const double seconds = 1.7;
  Wander speed(random.NextU32(), 2.5, 0.6, 1.4);
  const double base = random.Range(70.0, 110.0) * pitch;
  const Envelope swing{{0.0, 0.0}, {0.1, 0.8}, {0.5, 1.0}, {0.9, 0.6}, {1.15, 0.9}, {1.3, 0.0}};
  Signal slips = HingeTrain(
      random, seconds, [&](double t) { return base * (1.0 + 1.8 * t / seconds) * speed.Next(); },
      [&](double t) { return swing.At(t); }, 0.8);
  const double f = random.Range(0.92, 1.08);
  Signal out = Resonate(slips, {{190.0 * f, 10.0, 0.8},
                                {430.0 * f, 14.0, 0.9},
                                {980.0 * f, 18.0, 0.8},
                                {1750.0 * f, 22.0, 0.5},
                                {2900.0 * f, 25.0, 0.3}});
  Filter(out, Biquad::Type::HighPass, 120.0, 0.7);
  // The door settles against its stop.
  Signal knock = NoiseBurst(random, 0.4, [](double t) { return Envelope::Hit(t, 0.001, 0.006); });
  AddAt(out, Resonate(knock, {{110.0 * f, 8.0, 1.5}, {260.0 * f, 10.0, 1.0}, {540.0 * f, 12.0, 0.5}}), 1.3, 1.0f);
  Reverb room(0.35, 0.35, 0.5);
  room.Apply(out, 1.0f, 0.18f);
  return out;
}

// The farm gate: a rusty iron squeal, the chain rattling, a clank at the end.
Signal GateCreak(Random& random) {
  const double seconds = 2.2;
  Wander speed(random.NextU32(), 1.5, 0.8, 1.25);
  const Envelope swing{{0.0, 0.0}, {0.15, 1.0}, {1.2, 0.8}, {1.5, 0.0}};
  Signal slips = HingeTrain(
      random, seconds, [&](double t) { return (320.0 + 180.0 * std::sin(2.2 * t)) * speed.Next(); },
      [&](double t) { return swing.At(t); }, 0.93);
  Signal out = Resonate(slips, {{640.0, 30.0, 0.8}, {1310.0, 40.0, 0.7}, {2270.0, 45.0, 0.5}, {3650.0, 50.0, 0.3}});
  for (double t = 0.1; t < 1.4; t += random.Range(0.08, 0.25))
    AddAt(out, MetalClick(random, random.Range(0.6, 0.9), 0.7), t, static_cast<float>(random.Range(0.015, 0.05)));
  AddAt(out, MetalClick(random, 0.5, 1.6), 1.55, 0.12f);
  AddAt(out, MetalClick(random, 0.45, 1.4), 1.62, 0.07f);
  Signal post = NoiseBurst(random, 0.4, [](double t) { return Envelope::Hit(t, 0.001, 0.008); });
  AddAt(out, Resonate(post, {{95.0, 8.0, 1.2}, {230.0, 10.0, 0.8}}), 1.55, 0.8f);
  Reverb yard(0.6, 0.35, 0.5);
  yard.Apply(out, 1.0f, 0.2f);
  Tame(out, 2.0);
  return out;
}

Signal ChestOpen(Random& random) {
  Signal out = Silence(2.0);
  // The key turns: two clicks of the lock.
  AddAt(out, MetalClick(random, 1.1, 0.8), 0.02, 0.08f);
  AddAt(out, MetalClick(random, 0.9, 1.0), 0.2, 0.12f);
  // The heavy lid creaks up.
  Wander speed(random.NextU32(), 3.0, 0.7, 1.3);
  Signal slips = HingeTrain(
      random, 1.0, [&](double t) { return (55.0 + 60.0 * t) * speed.Next(); },
      [](double t) { return std::sin(std::numbers::pi * std::min(1.0, t / 0.8)); }, 0.7);
  AddAt(out, Resonate(slips, {{160.0, 9.0, 1.0}, {380.0, 12.0, 0.8}, {820.0, 15.0, 0.6}, {1600.0, 18.0, 0.3}}), 0.45,
        1.2f);
  // It falls back against its stay.
  Signal knock = NoiseBurst(random, 0.5, [](double t) { return Envelope::Hit(t, 0.0015, 0.008); });
  AddAt(out, Resonate(knock, {{90.0, 7.0, 1.5}, {205.0, 9.0, 1.0}, {450.0, 11.0, 0.6}}), 1.3, 0.5f);
  Reverb room(0.3, 0.3, 0.5);
  room.Apply(out, 1.0f, 0.15f);
  // The lock's clicks are sharp: keep them from setting the level of the creak.
  Tame(out, 2.0);
  return out;
}

// Handling a sheet of paper: crisp crinkles in bursts and the whisper of it moving through the air.
Signal Paper(Random& random, double seconds) {
  Wander handling(random.NextU32(), 12.0, 0.0, 1.0);
  const Envelope shape{{0.0, 0.0}, {0.05, 1.0}, {seconds * 0.6, 0.8}, {seconds - 0.05, 0.0}};
  Signal crinkle = Grains(
      random, seconds,
      [&](double t) {
        const double h = handling.Next();
        return 9000.0 * h * h * h * shape.At(t);
      },
      0.00012);
  Filter(crinkle, Biquad::Type::HighPass, 1800.0, 0.7);
  Filter(crinkle, Biquad::Type::Peak, 4500.0, 0.8, 4.0);
  Noise noise(random.NextU32());
  Signal swish = Synthesize(seconds, [&](double t) { return noise.White() * shape.At(t); });
  Filter(swish, Biquad::Type::BandPass, 2500.0, 0.6);
  AddAt(crinkle, swish, 0.0, 0.08f);
  return crinkle;
}

}  // namespace

void AddHousehold(std::vector<ClipRecipe>& clips) {
  clips.push_back({"audio/doors/creak_1", "a wooden door swinging on old hinges, coming to rest", 1.9, false, 0.8f,
                   [](Random& random) { return DoorCreak(random, 1.0); }});
  clips.push_back({"audio/doors/creak_2", "a lower, heavier door creak (the farmhand's house)", 1.9, false, 0.8f,
                   [](Random& random) { return DoorCreak(random, 0.75); }});
  clips.push_back(
      {"audio/doors/gate", "the iron farm gate: rusty squeal, rattling chain, a clank", 2.2, false, 0.8f, GateCreak});
  clips.push_back({"audio/chest/open", "the chest unlocked with a key, its lid creaking open and falling back", 2.0,
                   false, 0.8f, ChestOpen});
  clips.push_back({"audio/paper/unfold", "a letter or note unfolded", 0.7, false, 0.6f,
                   [](Random& random) { return Paper(random, 0.7); }});
  clips.push_back({"audio/paper/fold", "a letter or note folded away", 0.5, false, 0.6f,
                   [](Random& random) { return Paper(random, 0.5); }});
}

}  // namespace soundgen
