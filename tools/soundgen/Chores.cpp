/*
 * Builds one-shot clips of farm work and eating by layering short synthesised sounds. The small
 * makers return a bubble, lump, bite or chew as a signal of its own, and the clip functions lay
 * these at set times over a silent buffer as long as the clip. Envelopes shared between layers
 * keep them swelling and fading together, and where there is a reverb it comes last, over the
 * whole mix. The random draws come from one generator, so their order is part of the sound.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/soundgen/Envelope.h"
#include "tools/soundgen/Families.h"
#include "tools/soundgen/Noise.h"
#include "tools/soundgen/Reverb.h"
#include "tools/soundgen/Texture.h"
#include "tools/soundgen/Wander.h"

namespace soundgen {

namespace {

// One bubble bursting in a liquid: a sine whose pitch rises as it shrinks (Minnaert resonance).
Signal Bubble(Random& random, double frequency) {
  // Higher bubbles die faster: 300 Hz gives 20 ms. The limits take hold below 200 Hz and above
  // 1500 Hz.
  const double tau = std::clamp(6.0 / frequency, 0.004, 0.03);
  // After one tau the pitch is up by 8 to 25 %, whatever the bubble's size.
  const double rise = random.Range(0.8, 2.5) / tau;
  return Tone(
      tau * 6.0, [=](double t) { return frequency * (1.0 + rise * t * 0.1); },
      [=](double t) { return Envelope::Hit(t, 0.0005, tau); });
}

// Bubbles at about `rate(t)` a second with frequencies in [lo, hi].
Signal Bubbles(Random& random, double seconds, const std::function<double(double)>& rate, double lo, double hi) {
  Signal out = Silence(seconds);
  for (double t = 0.0; t < seconds;) {
    // The floor keeps the step finite where the rate is zero; without it the division below would
    // fail.
    const double r = std::max(0.5, rate(t));
    // Random gaps with a mean of 1/r: at 40 a second, a draw of 0.5 moves on by about 17 ms.
    t += -std::log(1.0 - random.Uniform()) / r;
    // Drops the surplus where the rate has fallen or lies under the floor. At a rate of 0.1 the
    // floor makes five times too many, and one in five is kept.
    if (random.Uniform() * r > rate(t)) continue;
    // Big bubbles are rarer and louder.
    const double f = lo * std::pow(hi / lo, std::pow(random.Uniform(), 0.7));
    AddAt(out, Bubble(random, f), t, static_cast<float>(random.Range(0.3, 1.0) * std::sqrt(lo / f)));
  }
  return out;
}

// A lump of thick slop landing: a dull wet slap with a falling resonance.
Signal Glop(Random& random, double size) {
  Noise noise(random.NextU32());
  Biquad body;
  const double from = random.Range(500.0, 800.0) / size, to = from * 0.4;
  return Synthesize(0.25, [&](double t) {
    // The band slides down to 0.4 of its start with a 30 ms time constant. A larger size divides
    // both ends, so bigger lumps sound lower.
    body.Set(Biquad::Type::BandPass, to + (from - to) * std::exp(-t / 0.03), 3.0);
    return body.Process(static_cast<float>(noise.White())) * Envelope::Hit(t, 0.002, 0.04) * 2.0;
  });
}

// A crunchy bite or chew: a burst of crackle, bright for crust, dull for soft food.
Signal Crunch(Random& random, double seconds, double brightness, double density) {
  Signal crack = Grains(
      random, seconds, [=](double t) { return density * Envelope::Hit(t, 0.004, seconds * 0.3); }, 0.0004);
  // A brightness of 1 puts the band at 3400 Hz and the cut at 6500; 0.25 puts them at 1750 and
  // 3500.
  Filter(crack, Biquad::Type::BandPass, 1200.0 + 2200.0 * brightness, 0.7);
  Filter(crack, Biquad::Type::LowPass, 2500.0 + 4000.0 * brightness, 0.7);
  return crack;
}

// Chewing with the mouth shut: muffled squelches.
Signal Chew(Random& random, double seconds, double wetness) {
  Noise noise(random.NextU32());
  Signal squelch = Synthesize(seconds, [&](double t) {
    return noise.White() * std::pow(std::sin(std::numbers::pi * std::min(1.0, t / seconds)), 2.0);
  });
  // Wetness moves both the band and the number of bubbles: 0.3 gives 620 Hz and 12 a second, 1.0
  // gives 900 Hz and 40.
  Filter(squelch, Biquad::Type::BandPass, 500.0 + 400.0 * wetness, 1.5);
  AddAt(squelch,
        Bubbles(
            random, seconds, [=](double) { return 40.0 * wetness; }, 300.0, 900.0),
        0.0, 0.25f);
  return squelch;
}

Signal Slop(Random& random) {
  const double seconds = 2.6;
  Signal out = Silence(seconds);
  // The bucket's rim knocks on the trough's edge.
  Signal rim = NoiseBurst(random, 0.2, [](double t) { return Envelope::Hit(t, 0.0005, 0.004); });
  AddAt(out, Resonate(rim, {{210.0, 10.0, 1.0}, {470.0, 12.0, 0.6}, {980.0, 14.0, 0.3}}), 0.0, 1.6f);
  // The pour: a thick stream, gulping bubbles and lumps, slowing to drips.
  const Envelope pour{{0.05, 0.0}, {0.25, 1.0}, {1.4, 0.9}, {2.0, 0.15}, {2.4, 0.0}};
  Noise noise(random.NextU32());
  Wander wobble(random.NextU32(), 9.0, 0.4, 1.0);
  Biquad stream(Biquad::Type::BandPass, 420.0, 1.1);
  // The pour envelope drives this stream, the rate of the bubbles and the level of the lumps, so a
  // change to its points moves them together.
  Signal flow = Synthesize(seconds, [&](double t) {
    return stream.Process(static_cast<float>(noise.White())) * pour.At(t) * wobble.Next();
  });
  AddAt(out, flow, 0.0, 0.9f);
  AddAt(out,
        Bubbles(
            random, seconds, [&](double t) { return 70.0 * pour.At(t); }, 180.0, 900.0),
        0.0, 0.55f);
  for (double t = 0.3; t < 2.0; t += random.Range(0.09, 0.3))
    AddAt(out, Glop(random, random.Range(0.8, 1.4)), t, static_cast<float>(pour.At(t) * random.Range(0.4, 0.9)));
  // The drips begin once the lumps have stopped and the pour has nearly run out.
  for (double t = 2.05; t < 2.5; t += random.Range(0.08, 0.18))
    AddAt(out, Bubble(random, random.Range(500.0, 900.0)), t, 0.1f);
  Reverb barn(0.3, 0.25, 0.6);
  barn.Apply(out, 1.0f, 0.1f);
  return out;
}

Signal Harvest(Random& random) {
  Signal out = Silence(1.1);
  // The sickle's swish.
  Noise noise(random.NextU32());
  Biquad swish;
  Signal air = Synthesize(0.3, [&](double t) {
    const double x = t / 0.3;
    // Sweeps from 1000 Hz up to 4500 at the middle of the stroke and back. The stalks below snap
    // at 0.17 s, just after that peak at 0.15.
    swish.Set(Biquad::Type::BandPass, 1000.0 + 3500.0 * std::sin(std::numbers::pi * x), 1.4);
    return swish.Process(static_cast<float>(noise.White())) * std::pow(std::sin(std::numbers::pi * x), 2.0);
  });
  AddAt(out, air, 0.0, 0.7f);
  // Dry stalks snapping as the blade goes through.
  Signal snap = Grains(
      random, 0.12, [](double t) { return 6000.0 * Envelope::Hit(t, 0.003, 0.025); }, 0.00025);
  Filter(snap, Biquad::Type::BandPass, 3200.0, 0.8);
  AddAt(out, snap, 0.17, 1.4f);
  // Three separate cracks 20 ms apart. The jitter is at most 10 ms, so they keep their order.
  for (int i = 0; i < 3; ++i)
    AddAt(out,
          Resonate(NoiseBurst(random, 0.08, [](double t) { return Envelope::Hit(t, 0.0003, 0.002); }),
                   {{random.Range(1400.0, 2400.0), 8.0, 1.0}}),
          0.17 + 0.02 * i + random.Range(0.0, 0.01), 0.6f);
  // The sheaf falls over: a rustle that dies away.
  Wander shiver(random.NextU32(), 25.0, 0.2, 1.0);
  Signal rustle =
      Synthesize(0.8, [&](double t) { return noise.White() * Envelope::Hit(t, 0.05, 0.18) * shiver.Next(); });
  // The rustle continues the same noise source as the swish, so changing the length of the swish
  // changes the rustle too.
  Filter(rustle, Biquad::Type::HighPass, 1500.0, 0.7);
  Filter(rustle, Biquad::Type::LowPass, 7000.0, 0.7);
  AddAt(out, rustle, 0.25, 0.5f);
  return out;
}

Signal Dig(Random& random) {
  Signal out = Silence(2.4);
  for (int stroke = 0; stroke < 2; ++stroke) {
    // The first stroke's thrown earth ends at 0.02 + 0.55 + 0.5 = 1.07 s, just as the second
    // stroke begins; the second's ends at 2.12, inside the buffer.
    const double at = 0.02 + stroke * 1.05;
    // The blade bites into the soil with a scrape of metal on stones.
    Signal grind = NoiseBurst(random, 0.25, [](double t) { return Envelope::Hit(t, 0.01, 0.06); });
    Signal scrape =
        Resonate(grind, {{random.Range(1900.0, 2300.0), 18.0, 1.0}, {3400.0, 22.0, 0.6}, {5200.0, 25.0, 0.3}});
    AddAt(out, scrape, at, 0.8f);
    // The thud of the spade is a footstep on earth, reused.
    AddAt(out, Footstep(random, Surface::Earth, 1.4), at + 0.01, 1.0f);
    Signal soil = Grains(
        random, 0.35, [](double t) { return 5000.0 * Envelope::Hit(t, 0.01, 0.1); }, 0.0004);
    Filter(soil, Biquad::Type::BandPass, 1500.0, 0.6);
    AddAt(out, soil, at + 0.03, 0.9f);
    // The earth thrown aside and landing.
    Signal thrown = Grains(
        random, 0.5, [](double t) { return 3500.0 * std::sin(std::numbers::pi * std::min(1.0, t / 0.5)); }, 0.0005);
    Filter(thrown, Biquad::Type::BandPass, 1100.0, 0.6);
    AddAt(out, thrown, at + 0.55, 0.6f);
  }
  return out;
}

Signal StewCooking(Random& random) {
  const double seconds = 4.5;
  Signal out = Silence(seconds);
  // The fire under the pot catches with a soft whoomph.
  Noise noise(random.NextU32());
  Signal whoomph = Synthesize(1.0, [&](double t) { return noise.Brown() * Envelope::Hit(t, 0.12, 0.25); });
  Filter(whoomph, Biquad::Type::LowPass, 450.0, 0.8);
  AddAt(out, whoomph, 0.0, 0.45f);
  // The stew starts to bubble: thick, low plops and a simmering hiss.
  const Envelope boil{{0.3, 0.0}, {1.6, 1.0}, {4.0, 1.0}, {4.5, 0.0}};
  // Few low plops, loud, under more and higher bubbles at a lower level. Both layers and the hiss
  // follow the boil envelope, which returns to zero exactly at the clip's end.
  AddAt(out,
        Bubbles(
            random, seconds, [&](double t) { return 18.0 * boil.At(t); }, 110.0, 420.0),
        0.0, 0.9f);
  AddAt(out,
        Bubbles(
            random, seconds, [&](double t) { return 40.0 * boil.At(t); }, 400.0, 1300.0),
        0.0, 0.25f);
  Signal simmer = Synthesize(seconds, [&](double t) { return noise.White() * boil.At(t); });
  Filter(simmer, Biquad::Type::BandPass, 4500.0, 0.8);
  AddAt(out, simmer, 0.0, 0.05f);
  Reverb kitchen(0.3, 0.3, 0.5);
  kitchen.Apply(out, 1.0f, 0.12f);
  return out;
}

Signal EatBread(Random& random) {
  Signal out = Silence(2.0);
  AddAt(out, Crunch(random, 0.12, 1.0, 9000.0), 0.02, 1.0f);
  AddAt(out, Crunch(random, 0.08, 0.8, 5000.0), 0.16, 0.5f);
  for (int chew = 0; chew < 4; ++chew) {
    // The spacing is redrawn for each chew; the last starts by 1.65 s and is over by 1.83.
    const double at = 0.45 + chew * random.Range(0.33, 0.4);
    // Each chew crackles less as the crust softens: the density falls from 2500 to 1000 by the
    // fourth.
    AddAt(out, Crunch(random, 0.1, 0.25, 2500.0 * (1.0 - 0.2 * chew)), at, 0.4f);
    AddAt(out, Chew(random, 0.18, 0.3), at, 0.25f);
  }
  Tame(out, 4.0);
  return out;
}

Signal EatStew(Random& random) {
  Signal out = Silence(2.2);
  // A slurp from the spoon: air and broth drawn in with a rising whistle.
  Noise noise(random.NextU32());
  Biquad slurp;
  Signal draw = Synthesize(0.4, [&](double t) {
    const double x = t / 0.4;
    // The band climbs from 600 to 2100 Hz over the draw, which makes the rising whistle.
    slurp.Set(Biquad::Type::BandPass, 600.0 + 1500.0 * x, 4.0);
    return slurp.Process(static_cast<float>(noise.White())) * std::sin(std::numbers::pi * x);
  });
  AddAt(out, draw, 0.02, 1.0f);
  AddAt(out,
        Bubbles(
            random, 0.4, [](double) { return 60.0; }, 500.0, 1500.0),
        0.05, 0.3f);
  // The chews start at 0.55, 0.87 and 1.19 s and end by 1.39, leaving a short pause before the
  // swallow at 1.6.
  for (int chew = 0; chew < 3; ++chew) AddAt(out, Chew(random, 0.2, 1.0), 0.55 + chew * 0.32, 0.45f);
  // The swallow: a low gulp.
  Signal gulp = Tone(
      0.2, [](double t) { return 260.0 - 600.0 * t; }, [](double t) { return Envelope::Hit(t, 0.01, 0.04); });
  // The gulp falls from 260 to 140 Hz in its 0.2 s. The line would reach zero at about 0.43 s, so
  // a longer gulp needs another curve.
  Filter(gulp, Biquad::Type::LowPass, 800.0, 0.7);
  AddAt(out, gulp, 1.6, 0.8f);
  AddAt(out, Chew(random, 0.12, 1.0), 1.6, 0.3f);
  return out;
}

}  // namespace

// The length in each recipe repeats that of the buffer its function fills; change both together.
void AddChores(std::vector<ClipRecipe>& clips) {
  clips.push_back({"audio/chores/slop", "a bucket of slop poured into the wooden trough", 2.6, false, 0.8f, Slop});
  clips.push_back({"audio/chores/harvest", "a sickle swishes through wheat, stalks snap, the sheaf rustles down", 1.1,
                   false, 0.75f, Harvest});
  clips.push_back(
      {"audio/chores/dig", "two strokes of a spade into the earth, the soil thrown aside", 2.4, false, 0.8f, Dig});
  clips.push_back({"audio/chores/stew_cooking", "the fire under the pot catches, the stew begins to bubble", 4.5, false,
                   0.7f, StewCooking});
  clips.push_back({"audio/eating/bread", "a bite of crusty bread and chewing", 2.0, false, 0.7f, EatBread});
  clips.push_back({"audio/eating/stew", "a slurp of stew, chewing, a swallow", 2.2, false, 0.7f, EatStew});
}

}  // namespace soundgen
