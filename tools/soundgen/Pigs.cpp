/*
 * Makes the pigs' sounds, from single grunts and squeals to loops of a whole pen, and lists them
 * as clip recipes. Snort, Grunt, Squeal and Rooting are the building blocks; the longer clips
 * scatter them over a silent buffer at random times and finish with a reverb. Loops place their
 * sounds wrapped round the end and run their filters and reverb as a loop, while one-shot clips
 * use plain placement. All randomness comes from the Random passed in, so the order of draws is
 * part of the result.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "tools/soundgen/Envelope.h"
#include "tools/soundgen/Families.h"
#include "tools/soundgen/Noise.h"
#include "tools/soundgen/Reverb.h"
#include "tools/soundgen/Texture.h"
#include "tools/soundgen/Voice.h"
#include "tools/soundgen/Wander.h"

namespace soundgen {

namespace {

// A wet snort through the nose: noise through the nasal resonances, in and out.
Signal Snort(Random& random, double seconds, double pitch) {
  Noise noise(random.NextU32());
  Signal out = Synthesize(seconds, [&](double t) {
    const double x = t / seconds;
    // The hump starts and ends at zero, so a snort has no click at its edges. The 38 Hz flutter
    // moves the level between 0.4 and 1.0.
    return noise.White() * std::pow(std::sin(std::numbers::pi * x), 1.5) *
           (0.7 + 0.3 * std::sin(2 * std::numbers::pi * 38.0 * t));
  });
  // Pitch moves the resonances and not the noise itself, so a higher value sounds like a smaller
  // nose.
  Signal nose = Resonate(out, {{650.0 * pitch, 3.0, 1.0}, {1250.0 * pitch, 4.0, 0.6}, {2600.0 * pitch, 5.0, 0.25}});
  return nose;
}

// Rooting in straw and earth: soft crackle and shuffles.
Signal Rooting(Random& random, double seconds) {
  Wander activity(random.NextU32(), 3.0, 0.0, 1.0);
  Signal straw = Grains(
      random, seconds,
      [&](double t) {
        const double a = activity.Next();
        // Squaring the activity leaves longer lulls between bursts: a value of 0.5 gives 225, a
        // quarter of the full 900. The sine brings the density to nothing at both ends, so the
        // layer does not jump where a loop joins.
        return 900.0 * a * a * std::sin(std::numbers::pi * std::min(1.0, t / seconds));
      },
      0.0004);
  Filter(straw, Biquad::Type::BandPass, 2200.0, 0.6);
  Filter(straw, Biquad::Type::LowPass, 5000.0, 0.7);
  return straw;
}

// A pen of pigs heard from the yard: grunts of several pigs at different distances over a loop.
Signal PenGrunts(Random& random, double seconds) {
  Signal loop = Silence(seconds);
  const int pigs = 4;
  for (int pig = 0; pig < pigs; ++pig) {
    // Pitch and distance are drawn once for each pig and kept for the whole loop, so its grunts
    // sound like one animal standing in one place.
    const double pitch = random.Range(0.8, 1.2);
    const double distance = random.Range(0.4, 1.0);
    for (double t = random.Range(0.0, 2.0); t < seconds; t += random.Range(1.2, 4.5)) {
      // The grunt is rendered once and repeated at varying levels. Repeats may run past the end of
      // the loop, which is why they are placed wrapped.
      Signal grunt = Grunt(random, random.Range(0.18, 0.4), pitch);
      const int repeats = random.Int(1, 3);
      double at = t;
      for (int r = 0; r < repeats; ++r) {
        AddWrapped(loop, grunt, at, static_cast<float>(distance * random.Range(0.6, 1.0)));
        at += random.Range(0.25, 0.45);
      }
    }
  }
  for (double t = random.Range(0.0, 1.0); t < seconds; t += random.Range(2.0, 5.0))
    AddWrapped(loop, Snort(random, random.Range(0.15, 0.3), random.Range(0.8, 1.2)), t, 0.25f);
  AddWrapped(loop, Rooting(random, seconds), 0.0, 0.12f);
  return ProcessLooped(loop, [](Signal& s) {
    Filter(s, Biquad::Type::LowPass, 5500.0, 0.7);
    Reverb yard(0.5, 0.3, 0.6);
    yard.Apply(s, 1.0f, 0.18f);
  });
}

// The other pen noise: snuffling, rooting and chewing, with a rare grunt.
Signal PenSnuffles(Random& random, double seconds) {
  Signal loop = Silence(seconds);
  for (double t = random.Range(0.0, 0.5); t < seconds; t += random.Range(0.35, 1.4)) {
    // One pitch serves the whole run of puffs, so that the run comes from one pig.
    const double pitch = random.Range(0.8, 1.2);
    const int puffs = random.Int(2, 5);
    double at = t;
    for (int p = 0; p < puffs; ++p) {
      AddWrapped(loop, Snort(random, random.Range(0.06, 0.14), pitch), at, static_cast<float>(random.Range(0.25, 0.6)));
      at += random.Range(0.1, 0.2);
    }
  }
  for (double t = random.Range(1.0, 3.0); t < seconds; t += random.Range(4.0, 7.0))
    AddWrapped(loop, Grunt(random, random.Range(0.15, 0.25), random.Range(0.9, 1.15)), t, 0.5f);
  AddWrapped(loop, Rooting(random, seconds), 0.0, 0.35f);
  return ProcessLooped(loop, [](Signal& s) {
    Filter(s, Biquad::Type::LowPass, 6000.0, 0.7);
    Reverb yard(0.5, 0.3, 0.6);
    yard.Apply(s, 1.0f, 0.15f);
  });
}

// A run of squeals with gasps between, to loop.
Signal SquealLoop(Random& random, double seconds) {
  Signal loop = Silence(seconds);
  double t = 0.1;
  // A squeal can start just before 7.5 s of an 8 s loop and last 1.5 s; what runs over the end
  // wraps onto the start.
  while (t < seconds - 0.5) {
    const double length = random.Range(0.7, 1.5);
    AddWrapped(loop, Squeal(random, length, random.Range(0.9, 1.15)), t, static_cast<float>(random.Range(0.7, 1.0)));
    t += length + random.Range(0.12, 0.3);
    // t already includes the gap, so the gasp begins 0.02 to 0.2 s after the squeal ends and may
    // run on into the next one.
    AddWrapped(loop, Snort(random, 0.18, 1.3), t - 0.1, 0.3f);
  }
  return ProcessLooped(loop, [](Signal& s) {
    Reverb graveyard(0.7, 0.45, 0.5);
    graveyard.Apply(s, 1.0f, 0.25f);
  });
}

// A squeal cut short by a blow, then a last weak grunting.
Signal Slaughter(Random& random) {
  Signal out = Silence(2.8);
  AddAt(out, Squeal(random, 0.9, 1.05), 0.0);
  // The blow: a heavy wet chop.
  Signal chop = NoiseBurst(random, 0.3, [](double t) { return Envelope::Hit(t, 0.001, 0.035); });
  Filter(chop, Biquad::Type::LowPass, 1400.0, 0.8);
  Signal thump = Tone(
      0.3, [](double t) { return 70.0 + 60.0 * std::exp(-t / 0.02); },
      [](double t) { return Envelope::Hit(t, 0.001, 0.06); });
  Signal splat = Grains(
      random, 0.25, [](double t) { return 3000.0 * std::exp(-t / 0.05); }, 0.0008);
  Filter(splat, Biquad::Type::BandPass, 900.0, 0.8);
  // The blow lands at 0.78 s, exactly where the 0.9 s squeal begins its closing fade of 0.12 s, so
  // the chop seems to cut it off.
  AddAt(out, chop, 0.78, 1.0f);
  AddAt(out, thump, 0.78, 0.9f);
  AddAt(out, splat, 0.79, 0.6f);
  AddAt(out, MetalClick(random, 0.55, 0.6), 0.78, 0.25f);
  // Dying breaths.
  AddAt(out, Grunt(random, 0.35, 0.8), 1.2, 0.35f);
  AddAt(out, Snort(random, 0.4, 0.8), 1.7, 0.2f);
  AddAt(out, Grunt(random, 0.3, 0.7), 2.1, 0.15f);
  // Applied last, over the whole mix, so the squeal, the blow and the breaths share one room.
  Reverb barn(0.4, 0.3, 0.5);
  barn.Apply(out, 1.0f, 0.15f);
  return out;
}

}  // namespace

Signal Grunt(Random& random, double seconds, double pitch) {
  Voice voice(random.NextU32(), 0.09, 0.25);
  const double base = random.Range(80.0, 105.0) * pitch;
  const double rise = random.Range(1.15, 1.4);
  const double open = random.Range(0.9, 1.15);
  Noise noise(random.NextU32());
  // The extra 0.05 s lets the voice ring out after its loudness has gone to zero. x stays at 1
  // there, which holds pitch and mouth at their end values.
  Signal grunt = Synthesize(seconds + 0.05, [&](double t) {
    const double x = std::min(1.0, t / seconds);
    VoiceShape shape;
    // The "oink": pitch and mouth open quickly, then sag.
    const double contour = x < 0.3 ? 1.0 + (rise - 1.0) * (x / 0.3) : rise - (rise - 0.75) * ((x - 0.3) / 0.7);
    shape.pitch = base * contour;
    // The power moves the loudest point forward to about x = 0.31, close to the peak of the pitch.
    shape.loudness = std::sin(std::numbers::pi * std::pow(x, 0.6)) * (t < seconds ? 1.0 : 0.0);
    shape.breath = 0.45 * shape.loudness;
    shape.roughness = 0.55;
    const double mouth = open * (x < 0.3 ? 0.8 + 0.2 * x / 0.3 : 1.0 - 0.25 * (x - 0.3) / 0.7);
    // Only the two lower formants follow the mouth; the upper two depend on pitch alone.
    shape.formants = {420.0 * mouth * pitch, 1150.0 * mouth * pitch, 2350.0 * pitch, 3400.0 * pitch};
    shape.bandwidths = {140.0, 200.0, 260.0, 320.0};
    shape.gains = {1.0, 0.6, 0.3, 0.12};
    return voice.Next(shape);
  });
  // The nose takes part at the start.
  AddAt(grunt, Snort(random, std::min(0.12, seconds * 0.5), pitch), 0.0, 0.35f);
  Filter(grunt, Biquad::Type::LowPass, 4500.0, 0.7);
  return grunt;
}

Signal Squeal(Random& random, double seconds, double pitch) {
  Voice voice(random.NextU32(), 0.03, 0.18);
  Wander drift(random.NextU32(), 4.0, 0.92, 1.08);
  const double top = random.Range(850.0, 1100.0) * pitch;
  const double vibrato = random.Range(6.0, 9.0);
  Noise noise(random.NextU32());
  Biquad scream(Biquad::Type::BandPass, 2600.0 * pitch, 1.2);
  Signal out = Synthesize(seconds, [&](double t) {
    const double x = t / seconds;
    VoiceShape shape;
    // The pitch shoots up from 0.55 to 1.0 of the top in the first 15 % and then sags to 0.8.
    const double contour = x < 0.15 ? 0.55 + 0.45 * (x / 0.15) : 1.0 - 0.2 * ((x - 0.15) / 0.85);
    shape.pitch = top * contour * drift.Next() * (1.0 + 0.035 * std::sin(2 * std::numbers::pi * vibrato * t));
    // Rises over 0.04 s and falls over the last 0.12 s. The rasp uses the same level, so the noise
    // does not outlast the voice.
    const double level = std::min(1.0, t / 0.04) * std::min(1.0, (seconds - t) / 0.12);
    shape.loudness = level;
    shape.breath = 0.5 * level;
    shape.roughness = 0.35;
    shape.formants = {1050.0 * pitch, 1950.0 * pitch, 3100.0 * pitch, 4400.0 * pitch};
    shape.bandwidths = {220.0, 280.0, 360.0, 450.0};
    shape.gains = {1.0, 0.9, 0.55, 0.3};
    const double voiced = voice.Next(shape);
    const double rasp = scream.Process(static_cast<float>(noise.White())) * level * 0.5;
    // The gain before the clipper adds grit and evens out the level; the factor after it leaves
    // room for mixing.
    return SoftClip(static_cast<float>(2.2 * (voiced + rasp))) * 0.6;
  });
  return out;
}

void AddPigs(std::vector<ClipRecipe>& clips) {
  for (int variant = 1; variant <= 6; ++variant) {
    // Odd variants are a single grunt, even ones two or three in a row.
    const int count = variant % 2 == 1 ? 1 : 1 + variant / 2 % 2 + 1;
    clips.push_back({"audio/pigs/grunt_" + std::to_string(variant),
                     std::string(count == 1 ? "one pig grunt" : std::to_string(count) + " pig grunts in a row") +
                         " (variant " + std::to_string(variant) + ")",
                     1.2, false, 0.8f, [count](Random& random) {
                       Signal out = Silence(1.2);
                       // One pitch for the clip, varied by up to 5 % for each grunt, makes a row
                       // sound like the same pig.
                       const double pitch = random.Range(0.85, 1.15);
                       double at = 0.01;
                       for (int i = 0; i < count; ++i) {
                         const double length = random.Range(0.2, 0.34);
                         AddAt(out, Grunt(random, length, pitch * random.Range(0.95, 1.05)), at,
                               static_cast<float>(random.Range(0.7, 1.0)));
                         at += length + random.Range(0.06, 0.14);
                       }
                       Reverb yard(0.4, 0.25, 0.6);
                       yard.Apply(out, 1.0f, 0.12f);
                       return out;
                     }});
  }
  clips.push_back({"audio/pigs/pen_grunts", "the pen: several pigs grunting now and then", 16.0, true, 0.6f,
                   [](Random& random) { return PenGrunts(random, 16.0); }});
  clips.push_back({"audio/pigs/pen_snuffles", "the pen: snuffling, rooting in the straw", 12.0, true, 0.5f,
                   [](Random& random) { return PenSnuffles(random, 12.0); }});
  for (int variant = 1; variant <= 3; ++variant) {
    // Gives squeals of 1.15, 1.5 and 1.85 s. The clip is 0.5 s longer, so the reverb has time to
    // fade.
    const double length = 0.8 + 0.35 * variant;
    clips.push_back({"audio/pigs/squeal_" + std::to_string(variant),
                     "one pig squeal (variant " + std::to_string(variant) + ")", length + 0.5, false, 0.85f,
                     [length](Random& random) {
                       Signal out = Silence(length + 0.5);
                       AddAt(out, Squeal(random, length, random.Range(0.95, 1.1)), 0.0);
                       Reverb yard(0.5, 0.35, 0.5);
                       yard.Apply(out, 1.0f, 0.2f);
                       return out;
                     }});
  }
  clips.push_back({"audio/pigs/squeal_loop", "pigs squealing without end, for the remains in the graveyard", 8.0, true,
                   0.75f, [](Random& random) { return SquealLoop(random, 8.0); }});
  clips.push_back({"audio/pigs/slaughter", "a pig squeals, a heavy blow cuts it short, last breaths", 2.8, false, 0.9f,
                   [](Random& random) { return Slaughter(random); }});
}

}  // namespace soundgen
