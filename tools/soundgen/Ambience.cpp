/*
 * Synthesises the looping outdoor beds and the fly swarm, and registers them as recipes. Day and
 * night start from a wind take longer than the loop, crossfaded to length; animal calls are then
 * added with wrapping, so that one near the end carries on at the start, and the reverb goes over
 * the finished mix last. The flies are mixed at full take length and crossfaded once. Random
 * choices come from the one generator passed down, so adding, removing or reordering a draw
 * changes what is built after it.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/soundgen/Envelope.h"
#include "tools/soundgen/Families.h"
#include "tools/soundgen/Noise.h"
#include "tools/soundgen/Oscillator.h"
#include "tools/soundgen/Reverb.h"
#include "tools/soundgen/Texture.h"
#include "tools/soundgen/Voice.h"
#include "tools/soundgen/Wander.h"

namespace soundgen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Wind over open fields: pink noise through a drifting band, in slow gusts; `cold` lowers it and
// lets it whistle round the buildings.
Signal Wind(Random& random, double seconds, double cold) {
  // Each noise source and drift gets its own seed, so they move independently of one another.
  Noise noise(random.NextU32());
  Wander gust(random.NextU32(), 0.12, 0.15, 1.0);
  // With cold at 0 the bounds are 250 and 700 Hz; with cold at 1 they are 130 and 400 Hz.
  Wander band(random.NextU32(), 0.2, 250.0 - 120.0 * cold, 700.0 - 300.0 * cold);
  Wander whistlePitch(random.NextU32(), 0.15, 700.0, 1200.0);
  Wander leaves(random.NextU32(), 14.0, 0.3, 1.0);
  Biquad body, whistle, rustleLow(Biquad::Type::HighPass, 2500.0, 0.7), rustleHigh(Biquad::Type::LowPass, 8000.0, 0.7);
  int retune = 0;
  double bandNow = 400.0, whistleNow = 900.0;
  return Synthesize(seconds, [&](double) {
    const double g = gust.Next();
    bandNow = band.Next();
    whistleNow = whistlePitch.Next();
    // Starts at zero so that the filters are tuned before their first sample; untuned they would
    // pass the noise straight through. The countdown from 32 then gives 33 samples between
    // retunings, which saves working out the coefficients for each sample. The filters keep their
    // state, so the sweep runs on without a restart.
    if (retune-- <= 0) {
      retune = 32;
      body.Set(Biquad::Type::BandPass, bandNow * (0.8 + 0.5 * g), 0.6);
      whistle.Set(Biquad::Type::BandPass, whistleNow * (0.9 + 0.2 * g), 25.0);
    }
    const double pink = noise.Pink();
    const double white = noise.White();
    // Powers of the gust widen the swing between lull and blow: at half strength the wind falls to
    // a quarter and the howl to an eighth. The howl is also scaled by cold and the rustle by its
    // complement, so day has no howl and night no rustle.
    const double wind = body.Process(static_cast<float>(pink)) * g * g;
    const double howl = whistle.Process(static_cast<float>(white)) * cold * std::pow(g, 3.0);
    const double rustle =
        rustleHigh.Process(rustleLow.Process(static_cast<float>(white))) * (1.0 - cold) * g * g * leaves.Next();
    return 1.6 * wind + 1.2 * howl + 0.12 * rustle;
  });
}

// One songbird phrase: quick whistled sweeps.
Signal Birdsong(Random& random) {
  // Two seconds hold the longest phrase: eight notes with the longest lengths and gaps end at 7 x
  // 0.26 + 0.14 = 1.96 s.
  Signal phrase = Silence(2.0);
  const double pitch = random.Range(2600.0, 4800.0);
  const int notes = random.Int(3, 8);
  const bool trill = random.Chance(0.35);
  double at = 0.0;
  for (int i = 0; i < notes; ++i) {
    const double length = trill ? 0.035 : random.Range(0.05, 0.14);
    const double from = pitch * random.Range(0.8, 1.25), to = pitch * random.Range(0.7, 1.4);
    Oscillator oscillator;
    Signal note = Synthesize(length, [&](double t) {
      const double x = t / length;
      // A straight glide from one pitch to the other, with a 45 Hz warble of 300 Hz either way.
      const double f = from + (to - from) * x + 300.0 * std::sin(kTwoPi * 45.0 * t);
      // The squared sine starts and ends each note at zero, so it does not click.
      return oscillator.Sine(f) * std::pow(std::sin(std::numbers::pi * x), 2.0);
    });
    AddAt(phrase, note, at, static_cast<float>(random.Range(0.5, 1.0)));
    at += length + (trill ? 0.012 : random.Range(0.03, 0.12));
  }
  return phrase;
}

// A wood pigeon far off: "coo-COO-coo, coo-coo".
Signal Dove(Random& random) {
  Signal call = Silence(3.0);
  const double pitch = random.Range(430.0, 500.0);
  // Start and length of each coo in seconds; the last ends at 2.3, inside the buffer.
  const double pattern[][2] = {{0.0, 0.35}, {0.45, 0.55}, {1.1, 0.3}, {1.6, 0.3}, {2.0, 0.3}};
  for (const auto& [at, length] : pattern) {
    Oscillator oscillator;
    Signal coo = Synthesize(length, [&](double t) {
      const double x = t / length;
      const double f = pitch * (1.0 + 0.06 * std::sin(std::numbers::pi * x));
      return (oscillator.Sine(f) * 0.9 + 0.1 * std::sin(2.0 * kTwoPi * f * t)) *
             std::pow(std::sin(std::numbers::pi * x), 1.5);
    });
    AddAt(call, coo, at, 1.0f);
  }
  return call;
}

// A crow calling twice or three times.
Signal Crow(Random& random) {
  Signal call = Silence(2.0);
  const int caws = random.Int(2, 3);
  for (int i = 0; i < caws; ++i) {
    Voice voice(random.NextU32(), 0.05, 0.2);
    const double length = random.Range(0.25, 0.35);
    Signal caw = Synthesize(length, [&](double t) {
      const double x = t / length;
      VoiceShape shape;
      shape.pitch = 380.0 * (1.0 - 0.25 * x);
      // The square root moves the peak of the sine to a quarter of the way through, for a quick
      // attack and a longer fall.
      shape.loudness = std::sin(std::numbers::pi * std::pow(x, 0.5));
      shape.breath = 0.6 * shape.loudness;
      shape.roughness = 0.7;
      shape.formants = {1150.0, 1750.0, 2800.0, 4000.0};
      shape.bandwidths = {250.0, 300.0, 400.0, 500.0};
      shape.gains = {1.0, 0.8, 0.4, 0.2};
      return voice.Next(shape);
    });
    // The spacing is drawn afresh for each caw and multiplied by its index. A third caw starts at
    // 1.2 s at the latest and ends by 1.55, within the buffer.
    AddAt(call, caw, i * random.Range(0.45, 0.6), 1.0f);
  }
  return call;
}

// A field cricket: chirps of three to five pulses of a pure high tone.
void AddCricket(Signal& loop, Random& random, double distance) {
  const double seconds = double(loop.size()) * kSamplePeriod;
  const double carrier = random.Range(3900.0, 5000.0);
  const double chirpPeriod = random.Range(0.55, 1.0);
  const int pulses = random.Int(3, 5);
  const double pulseGap = random.Range(0.028, 0.04);
  // Whole chirps per loop, so its rhythm runs on across the loop point.
  const int chirps = std::max(1, static_cast<int>(std::lround(seconds / chirpPeriod)));
  // The period is stretched to fit the whole number of chirps. In 28 s a drawn period of 0.9 s
  // gives 31 chirps, 0.903 s apart.
  const double period = seconds / chirps;
  const double offset = random.Range(0.0, period);
  Oscillator oscillator;
  Signal chirp = Synthesize(pulses * pulseGap + 0.02, [&](double t) {
    // Each pulse takes the first 16 ms of its gap and the rest is silent. The last factor below
    // mutes the 20 ms tail, where the remainder would otherwise start one pulse too many.
    const double within = std::fmod(t, pulseGap) / 0.016;
    const double pulse = within < 1.0 ? std::sin(std::numbers::pi * within) : 0.0;
    return oscillator.Sine(carrier) * pulse * (t < pulses * pulseGap ? 1.0 : 0.0);
  });
  for (int i = 0; i < chirps; ++i) {
    // Crickets pause now and then.
    if (random.Chance(0.12)) continue;
    // The jitter can place the first chirp up to 10 ms before zero, and the last can run past the
    // end, so both ends rely on the wrapping.
    AddWrapped(loop, chirp, offset + i * period + random.Range(-0.01, 0.01),
               static_cast<float>(distance * random.Range(0.8, 1.0)));
  }
}

// A tawny owl far away: "hooo ... hu-hu-hooooo".
Signal Owl(Random& random) {
  Signal call = Silence(3.5);
  const double pitch = random.Range(360.0, 420.0);
  // Start, length and level of each hoot. The last ends at 3.0 s, leaving half a second of the
  // buffer free.
  const double pattern[][3] = {{0.0, 0.6, 1.0}, {1.6, 0.12, 0.5}, {1.8, 0.12, 0.6}, {2.0, 1.0, 1.0}};
  for (const auto& [at, length, level] : pattern) {
    Oscillator oscillator;
    Signal hoot = Synthesize(length, [&](double t) {
      const double x = t / length;
      const double f = pitch * (1.0 + 0.04 * std::sin(std::numbers::pi * x) + 0.01 * std::sin(kTwoPi * 5.0 * t));
      // A 50 ms fade in, then a fall that reaches zero as the hoot ends.
      return oscillator.Sine(f) * std::min(1.0, t / 0.05) * std::pow(1.0 - x, 0.8);
    });
    AddAt(call, hoot, at, static_cast<float>(level));
  }
  return call;
}

// Distance: duller and further into the reverb.
Signal Far(Signal sound, double cutoff) {
  // Works on its own copy of the sound. Only the dulling happens here; the callers set the level
  // when they add the result, and the reverb comes with the whole mix.
  Filter(sound, Biquad::Type::LowPass, cutoff, 0.7);
  return sound;
}

Signal DayAmbience(Random& random, double seconds) {
  // The wind runs 3 s longer than the loop, to give the crossfade material to overlap.
  Signal loop = CrossfadeLoop(Wind(random, seconds + 3.0, 0.0), Frames(seconds));
  Scale(loop, 0.5f);
  for (double t = random.Range(0.0, 1.0); t < seconds; t += random.Range(0.7, 2.6))
    AddWrapped(loop, Far(Birdsong(random), random.Range(5000.0, 9000.0)), t,
               static_cast<float>(random.Range(0.08, 0.25)));
  for (double t = random.Range(3.0, 6.0); t < seconds; t += random.Range(9.0, 14.0))
    AddWrapped(loop, Far(Dove(random), 1500.0), t, 0.05f);
  AddWrapped(loop, Far(Crow(random), 3000.0), random.Range(seconds * 0.4, seconds * 0.7), 0.08f);
  // A reverb run once over the loop would start dry and have its tail cut at the loop point, so it
  // goes through the looped helper.
  return ProcessLooped(loop, [](Signal& s) {
    Reverb open(0.8, 0.4, 0.6);
    open.Apply(s, 1.0f, 0.2f);
  });
}

Signal NightAmbience(Random& random, double seconds) {
  Signal loop = CrossfadeLoop(Wind(random, seconds + 3.0, 1.0), Frames(seconds));
  Scale(loop, 0.45f);
  Signal crickets = Silence(seconds);
  // Two crickets are near, at full level; the other three are fainter by a random amount.
  for (int cricket = 0; cricket < 5; ++cricket)
    AddCricket(crickets, random, cricket < 2 ? 1.0 : random.Range(0.3, 0.6));
  AddWrapped(loop, Far(crickets, 7000.0), 0.0, 0.14f);
  // For 28 s the owls start between 5.6 and 9.8 s and between 18.2 and 22.4 s. The first call is
  // over by 13.3 s at the latest, so they do not overlap.
  AddWrapped(loop, Far(Owl(random), 1200.0), random.Range(seconds * 0.2, seconds * 0.35), 0.07f);
  AddWrapped(loop, Far(Owl(random), 1000.0), random.Range(seconds * 0.65, seconds * 0.8), 0.05f);
  return ProcessLooped(loop, [](Signal& s) {
    Reverb open(0.85, 0.5, 0.6);
    open.Apply(s, 1.0f, 0.22f);
  });
}

// Flies buzzing round something dead: several flies, each a rough buzz that comes and goes.
Signal Flies(Random& random, double seconds) {
  // Two extra seconds for the crossfade at the end.
  const double take = seconds + 2.0;
  Signal swarm = Silence(take);
  for (int fly = 0; fly < 5; ++fly) {
    // Each fly darts about: its pitch swoops as it turns, its level as it comes and goes.
    Wander pitch(random.NextU32(), 3.0, random.Range(150.0, 190.0), random.Range(220.0, 280.0));
    Wander near(random.NextU32(), random.Range(0.4, 1.0), 0.0, 1.0);
    Wander flutter(random.NextU32(), 30.0, 0.7, 1.0);
    Noise noise(random.NextU32());
    Oscillator wings(random.Uniform());
    Biquad body(Biquad::Type::BandPass, random.Range(500.0, 800.0), 0.8);
    Biquad bright(Biquad::Type::HighPass, 200.0, 0.7);
    double lastNear = 0.0;
    Signal buzz = Synthesize(take, [&](double) {
      const double n = near.Next();
      // Coming closer raises the pitch a little, as a passing fly does.
      const double approach = (n - lastNear) * kSampleRate;
      // Kept for the next sample's difference. It starts at zero, so the first difference can be
      // huge; the clamp below holds its effect to 8 %.
      lastNear = n;
      // A level rising by 0.5 a second lifts the pitch by 4 %, and a falling one lowers it
      // likewise. The noise adds a small roughness to the pitch.
      const double f = pitch.Next() * (1.0 + 0.08 * std::clamp(approach, -1.0, 1.0)) * (1.0 + 0.02 * noise.White());
      const double wave = wings.Saw(f) * flutter.Next() + 0.25 * noise.White();
      return bright.Process(body.Process(static_cast<float>(wave))) * std::pow(n, 2.0);
    });
    AddAt(swarm, buzz, 0.0, static_cast<float>(random.Range(0.5, 1.0)));
  }
  return CrossfadeLoop(swarm, Frames(seconds));
}

}  // namespace

// The length of each loop stands both in its recipe and in its lambda, and the two must be changed
// together.
void AddAmbience(std::vector<ClipRecipe>& clips) {
  clips.push_back({"audio/ambience/day", "daytime outdoors: wind and rustling leaves, birds, a wood pigeon, a crow",
                   28.0, true, 0.5f, [](Random& random) { return DayAmbience(random, 28.0); }});
  clips.push_back({"audio/ambience/night", "night outdoors: colder wind that whistles, crickets, a far-off owl", 28.0,
                   true, 0.5f, [](Random& random) { return NightAmbience(random, 28.0); }});
  clips.push_back({"audio/ambience/flies", "a cloud of flies buzzing over something dead", 10.0, true, 0.6f,
                   [](Random& random) { return Flies(random, 10.0); }});
}

}  // namespace soundgen
