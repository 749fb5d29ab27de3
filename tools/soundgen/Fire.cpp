#include <cmath>

#include "tools/soundgen/Envelope.h"
#include "tools/soundgen/Families.h"
#include "tools/soundgen/Noise.h"
#include "tools/soundgen/Reverb.h"
#include "tools/soundgen/Texture.h"
#include "tools/soundgen/Wander.h"

namespace soundgen {

namespace {

// One crackle: a few clicks within a few milliseconds, rung at a random pitch.
Signal Crackle(Random& random, double size) {
  Signal clicks = Silence(0.06);
  const int count = random.Int(1, 4);
  for (int i = 0; i < count; ++i) {
    Signal click = NoiseBurst(random, 0.01, [](double t) { return Envelope::Hit(t, 0.0001, 0.0006); });
    AddAt(clicks, click, random.Range(0.0, 0.006), static_cast<float>(random.Range(0.4, 1.0)));
  }
  Filter(clicks, Biquad::Type::BandPass, random.Range(1200.0, 6000.0) / size, 1.5);
  return clicks;
}

// A knot of wood bursting: a sharp pop with a woody ring.
Signal Pop(Random& random) {
  Signal hit = NoiseBurst(random, 0.12, [](double t) { return Envelope::Hit(t, 0.0002, 0.002); });
  Signal out = Resonate(hit, {{random.Range(700.0, 1300.0), 6.0, 1.0}, {random.Range(2000.0, 3200.0), 8.0, 0.6}});
  AddAt(out, hit, 0.0, 0.4f);
  return out;
}

// Sap boiling out of a log: a short sputtering hiss.
Signal Sputter(Random& random) {
  const double seconds = random.Range(0.2, 0.5);
  Wander flutter(random.NextU32(), 40.0, 0.0, 1.0);
  Signal hiss =
      NoiseBurst(random, seconds, [&](double t) { return std::sin(3.14159265 * t / seconds) * flutter.Next(); });
  Filter(hiss, Biquad::Type::BandPass, random.Range(3000.0, 5000.0), 1.2);
  return hiss;
}

Signal FireLoop(Random& random, double seconds) {
  // The steady beds are made longer and cross-faded into a loop.
  const double take = seconds + 2.0;
  Noise noise(random.NextU32());
  Wander breath(random.NextU32(), 0.7, 0.55, 1.0);
  Wander flicker(random.NextU32(), 4.0, 0.2, 0.7);
  Biquad roarFilter(Biquad::Type::LowPass, 420.0, 0.8);
  Biquad hissLow(Biquad::Type::HighPass, 2500.0, 0.7);
  Biquad hissHigh(Biquad::Type::LowPass, 9000.0, 0.7);
  Signal beds = Synthesize(take, [&](double) {
    const double roar = roarFilter.Process(static_cast<float>(noise.Brown())) * breath.Next();
    const double hiss = hissHigh.Process(hissLow.Process(static_cast<float>(noise.White()))) * flicker.Next();
    return 0.5 * roar + 0.05 * hiss;
  });
  Signal loop = CrossfadeLoop(beds, Frames(seconds));
  // Crackles, pops and sputters scattered over the loop, wrapping round its end.
  for (double t = 0.0; t < seconds; t += -std::log(1.0 - random.Uniform()) / 11.0)
    AddWrapped(loop, Crackle(random, random.Range(0.8, 1.3)), t,
               static_cast<float>(0.3 + 1.0 * std::pow(random.Uniform(), 3.0)));
  for (double t = random.Range(0.0, 1.0); t < seconds; t += random.Range(0.6, 2.2))
    AddWrapped(loop, Pop(random), t, static_cast<float>(random.Range(0.4, 0.9)));
  for (double t = random.Range(0.0, 3.0); t < seconds; t += random.Range(3.0, 6.0))
    AddWrapped(loop, Sputter(random), t, 0.06f);
  return ProcessLooped(loop, [](Signal& s) {
    Reverb hearth(0.25, 0.3, 0.5);
    hearth.Apply(s, 1.0f, 0.1f);
  });
}

}  // namespace

void AddFire(std::vector<ClipRecipe>& clips) {
  clips.push_back({"audio/fire/crackle", "a wood fire: low roar, crackles, pops and sputtering sap", 12.0, true, 0.7f,
                   [](Random& random) { return FireLoop(random, 12.0); }});
}

}  // namespace soundgen
