/*
 * Synthesises footsteps by layering short noise bursts, tones and grains into a contact, then
 * placing two contacts, heel and toe, in one step. The catalogue entries and any other caller
 * share Footstep, which picks the contact by surface and adds room reverb except on earth. All
 * variation comes from the one Random passed down, so adding, removing or reordering a draw
 * changes every later draw in that clip.
 */
#include <cmath>
#include <string>

#include "tools/soundgen/Envelope.h"
#include "tools/soundgen/Families.h"
#include "tools/soundgen/Noise.h"
#include "tools/soundgen/Reverb.h"
#include "tools/soundgen/Texture.h"

namespace soundgen {

namespace {

constexpr double kStepSeconds = 0.45;

// Heel on stone: a hard bright click, a short body thud and some grit under the sole.
Signal StoneContact(Random& random, double weight, double level) {
  Signal click = NoiseBurst(random, 0.05, [](double t) { return Envelope::Hit(t, 0.0004, 0.005); });
  // Weight lowers the click by its square root but the body and thump in full: at weight 4 the
  // click's centre is halved while the body's cutoff falls from 900 to 225 Hz.
  Filter(click, Biquad::Type::BandPass, random.Range(2600.0, 3600.0) / std::sqrt(weight), 0.9);
  Signal body = NoiseBurst(random, 0.12, [](double t) { return Envelope::Hit(t, 0.001, 0.018); });
  Filter(body, Biquad::Type::LowPass, 900.0 / weight, 0.8);
  const double thump = random.Range(95.0, 130.0) / weight;
  // The pitch starts at 1.6 times thump and settles within a few hundredths of a second: for thump
  // 100 it falls from 160 Hz to about 122 Hz after 10 ms.
  Signal low = Tone(
      0.12, [thump](double t) { return thump * (1.0 + 0.6 * std::exp(-t / 0.01)); },
      [](double t) { return Envelope::Hit(t, 0.002, 0.022); });
  const double gritRate = random.Range(1500.0, 3000.0);
  Signal grit = Grains(
      random, 0.14, [gritRate](double t) { return gritRate * std::exp(-t / 0.035); }, 0.00015);
  Filter(grit, Biquad::Type::HighPass, 3200.0, 0.7);
  Signal out = Silence(0.15);
  AddAt(out, click, 0.0, static_cast<float>(0.9 * level));
  // Only the low layers grow with weight; click and grit keep their level, so a heavier step gains
  // bottom rather than brightness.
  AddAt(out, body, 0.0, static_cast<float>(0.7 * level * weight));
  AddAt(out, low, 0.0, static_cast<float>(0.5 * level * weight));
  AddAt(out, grit, 0.004, static_cast<float>(0.35 * level));
  return out;
}

// Heel on boards: a knock that rings the plank's low modes; now and then the board creaks.
Signal WoodContact(Random& random, double weight, double level, bool creak) {
  Signal strike = NoiseBurst(random, 0.3, [](double t) { return Envelope::Hit(t, 0.0008, 0.004); });
  // One factor scales all the modes, here and in the creak below, so knock and groan belong to the
  // same plank.
  const double f = random.Range(0.9, 1.12) / std::sqrt(weight);
  Signal knock = Resonate(strike, {{135.0 * f, 9.0, 1.6},
                                   {298.0 * f, 12.0, 1.1},
                                   {610.0 * f, 14.0, 0.6},
                                   {1130.0 * f, 16.0, 0.35},
                                   {2050.0 * f, 18.0, 0.15}});
  Signal click = NoiseBurst(random, 0.03, [](double t) { return Envelope::Hit(t, 0.0005, 0.004); });
  Filter(click, Biquad::Type::BandPass, 1600.0, 0.8);
  Signal out = Silence(0.35);
  AddAt(out, knock, 0.0, static_cast<float>(2.2 * level * weight));
  AddAt(out, click, 0.0, static_cast<float>(0.5 * level));
  if (creak) {
    // Stick-slip of a loose nail: a quickening train of little clicks through the board's body.
    const double start = random.Range(40.0, 70.0), end = random.Range(110.0, 170.0);
    double phase = 0.0;
    Signal train = Synthesize(0.22, [&](double t) {
      const double rate = start + (end - start) * (t / 0.22);
      // Phase counts clicks: at 50 per second it gains 1 about every 20 ms, with up to 30% jitter
      // per sample if Bipolar spans -1 to 1.
      phase += rate * kSamplePeriod * (1.0 + 0.3 * random.Bipolar());
      if (phase < 1.0) return 0.0;
      // Subtracting 1 instead of clearing the phase keeps the overshoot, so the click rate does
      // not drift low. The half sine on the next line starts and ends the train at nothing.
      phase -= 1.0;
      return std::sin(std::acos(-1.0) * t / 0.22) * (0.6 + 0.4 * random.Uniform());
    });
    Signal groan = Resonate(train, {{720.0 * f, 18.0, 1.0}, {1460.0 * f, 20.0, 0.6}, {2600.0 * f, 24.0, 0.3}});
    AddAt(out, groan, 0.05, static_cast<float>(0.9 * level));
  }
  return out;
}

// Heel on the ground: a dull thud and the crunch of soil and dry grass as the foot rolls.
Signal EarthContact(Random& random, double weight, double level) {
  // The noise takes its seed from the shared generator, so the thud still follows the clip's name.
  Noise noise(random.NextU32());
  Signal thud = Synthesize(0.15, [&](double t) { return noise.Brown() * Envelope::Hit(t, 0.004, 0.03); });
  Filter(thud, Biquad::Type::LowPass, 380.0 / weight, 0.7);
  const double low = random.Range(60.0, 80.0) / weight;
  Signal boom = Tone(
      0.15, [low](double) { return low; }, [](double t) { return Envelope::Hit(t, 0.004, 0.03); });
  const double density = random.Range(2500.0, 4500.0);
  const double length = random.Range(0.08, 0.13);
  // Grains stop being requested at 0.18 s, which leaves the last ones room to finish inside the
  // 0.25 s layer. The decay constant is 0.35 of length, or 28 to 45.5 ms.
  Signal crunch = Grains(
      random, 0.25, [=](double t) { return t < 0.18 ? density * Envelope::Hit(t, 0.012, length * 0.35) : 0.0; },
      0.0003);
  Filter(crunch, Biquad::Type::BandPass, random.Range(1800.0, 2800.0), 0.6);
  Filter(crunch, Biquad::Type::LowPass, 7000.0, 0.7);
  Signal out = Silence(0.26);
  AddAt(out, thud, 0.0, static_cast<float>(1.3 * level * weight));
  AddAt(out, boom, 0.0, static_cast<float>(0.35 * level * weight));
  AddAt(out, crunch, 0.003, static_cast<float>(1.1 * level));
  return out;
}

// Only wood listens to creak; the other surfaces ignore it.
Signal Contact(Random& random, Surface surface, double weight, double level, bool creak) {
  switch (surface) {
    case Surface::Stone: return StoneContact(random, weight, level);
    case Surface::Wood: return WoodContact(random, weight, level, creak);
    case Surface::Earth: return EarthContact(random, weight, level);
  }
  // Reached only when surface holds a value outside the enum, and then yields an empty signal.
  return {};
}

// The five variants of a surface share one recipe at weight 1 and differ through the seed taken
// from their names. The lambda captures by value because it is called long after this function has
// returned.
void AddSurface(std::vector<ClipRecipe>& clips, const std::string& word, Surface surface, const std::string& what) {
  for (int variant = 1; variant <= 5; ++variant) {
    // Two of the wooden steps find a loose board.
    const bool creak = surface == Surface::Wood && (variant == 2 || variant == 5);
    clips.push_back(
        {"audio/footsteps/" + word + "_" + std::to_string(variant),
         "a step on " + what + (creak ? ", the board creaks" : "") + " (variant " + std::to_string(variant) + ")",
         kStepSeconds, false, 0.7f,
         [surface, creak](Random& random) { return Footstep(random, surface, 1.0, creak); }});
  }
}

}  // namespace

Signal Footstep(Random& random, Surface surface, double weight, bool creak) {
  // The extra 0.2 s leaves room for the toe contact and the reverb; Render later cuts a catalogue
  // step back to kStepSeconds.
  Signal step = Silence(kStepSeconds + 0.2);
  const double heel = 0.004;
  // At weight 1 the toe lands 49 to 89 ms into the step; weight 4 doubles the gap after the heel.
  const double roll = heel + random.Range(0.045, 0.085) * std::sqrt(weight);
  AddAt(step, Contact(random, surface, weight, 1.0, creak), heel);
  // The toe is a fresh contact with its own draws, about half as loud or less. It never creaks, so
  // a board sounds at most once per step.
  AddAt(step, Contact(random, surface, weight, random.Range(0.35, 0.55), false), roll);
  if (surface != Surface::Earth) {
    // Indoors: a little of the room.
    Reverb room(0.25, 0.35, 0.5);
    room.Apply(step, 1.0f, surface == Surface::Stone ? 0.16f : 0.12f);
  }
  return step;
}

void AddFootsteps(std::vector<ClipRecipe>& clips) {
  AddSurface(clips, "stone", Surface::Stone, "stone flags");
  AddSurface(clips, "wood", Surface::Wood, "wooden boards");
  AddSurface(clips, "earth", Surface::Earth, "packed earth and dry grass");
}

}  // namespace soundgen
