#include <cmath>

#include "tools/soundgen/Envelope.h"
#include "tools/soundgen/Families.h"
#include "tools/soundgen/Noise.h"
#include "tools/soundgen/Reverb.h"
#include "tools/soundgen/Texture.h"

namespace soundgen {

namespace {

// A pistol shot outdoors: the crack, the boom of the gases, the slide cycling, then the shot rolling
// off the barn and the trees.
Signal Shot(Random& random) {
  const double seconds = 2.6;
  Signal dry = Silence(seconds);
  Signal crack = NoiseBurst(random, 0.02, [](double t) { return Envelope::Hit(t, 0.00005, 0.0015); });
  Filter(crack, Biquad::Type::HighPass, 1200.0, 0.7);
  AddAt(dry, crack, 0.0, 1.0f);
  Noise noise(random.NextU32());
  Signal blast = Synthesize(0.5, [&](double t) { return noise.White() * Envelope::Hit(t, 0.0003, 0.035); });
  Filter(blast, Biquad::Type::LowPass, 1800.0, 0.7);
  AddAt(dry, blast, 0.0, 1.2f);
  Signal boom = Tone(
      0.5, [](double t) { return 48.0 + 70.0 * std::exp(-t / 0.015); },
      [](double t) { return Envelope::Hit(t, 0.0005, 0.08); });
  AddAt(dry, boom, 0.0, 1.0f);
  // The slide goes back and forward; the case flies out.
  AddAt(dry, MetalClick(random, 1.0, 0.7), 0.011, 0.25f);
  AddAt(dry, MetalClick(random, 0.85, 0.9), 0.045, 0.2f);
  for (float& sample : dry) sample = SoftClip(2.0f * sample);
  Signal out = dry;
  // Slap-back echoes from the buildings, duller each time.
  const double echoes[][3] = {{0.19, 0.35, 2500.0}, {0.43, 0.22, 1600.0}, {0.8, 0.12, 1000.0}};
  for (const auto& [at, level, cutoff] : echoes) {
    Signal echo = dry;
    Filter(echo, Biquad::Type::LowPass, cutoff, 0.7);
    AddAt(out, echo, at, static_cast<float>(level));
  }
  Reverb open(0.95, 0.6, 0.6);
  open.Apply(out, 1.0f, 0.3f);
  return out;
}

// The handgun taken in hand and readied: magazine seated, slide pulled and released.
Signal Load(Random& random) {
  Signal out = Silence(1.0);
  Signal slide = NoiseBurst(random, 0.09, [](double t) { return std::sin(3.14159265 * t / 0.09); });
  Filter(slide, Biquad::Type::BandPass, 3200.0, 2.0);
  AddAt(out, slide, 0.0, 0.25f);
  AddAt(out, MetalClick(random, 0.75, 1.0), 0.08, 0.8f);
  AddAt(out, MetalClick(random, 1.05, 0.6), 0.1, 0.4f);
  Signal pull = NoiseBurst(random, 0.12, [](double t) { return std::sin(3.14159265 * t / 0.12); });
  Filter(pull, Biquad::Type::BandPass, 4200.0, 3.0);
  AddAt(out, MetalClick(random, 1.2, 0.5), 0.42, 0.5f);
  AddAt(out, pull, 0.43, 0.3f);
  AddAt(out, MetalClick(random, 0.9, 1.3), 0.6, 1.0f);
  AddAt(out,
        Tone(
            0.1, [](double) { return 160.0; }, [](double t) { return Envelope::Hit(t, 0.0005, 0.015); }),
        0.6, 0.3f);
  Reverb room(0.3, 0.2, 0.5);
  room.Apply(out, 1.0f, 0.1f);
  return out;
}

}  // namespace

void AddHandgun(std::vector<ClipRecipe>& clips) {
  clips.push_back(
      {"audio/handgun/shot", "a pistol shot in the open, echoing off the buildings", 2.6, false, 0.97f, Shot});
  clips.push_back(
      {"audio/handgun/load", "the handgun readied: magazine in, slide pulled and released", 1.0, false, 0.8f, Load});
}

}  // namespace soundgen
