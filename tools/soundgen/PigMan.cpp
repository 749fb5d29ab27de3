/*
 * Builds the pig man's cries and steps, a set of unseen footsteps and the player's death, and
 * lists them as clip recipes. Growl and Shriek make the raw voice; the cries mix them with noise,
 * grains and footsteps on a silent buffer at fixed times, and Monstrous distorts the mix and
 * places it in a space. Every generator draws from the Random it is handed, so adding, removing or
 * reordering draws changes the sounds made after them. The walking loop uses wrapped placement and
 * looped processing instead of the plain calls.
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

// A deep, wet growl from a chest too big for it.
Signal Growl(Random& random, double seconds, const Envelope& level, double pitch) {
  Voice voice(random.NextU32(), 0.12, 0.3);
  Wander drift(random.NextU32(), 3.0, 0.85, 1.15);
  // The voice and the drift are captured by reference because they carry state from one sample to
  // the next.
  return Synthesize(seconds, [&](double t) {
    VoiceShape shape;
    shape.pitch = pitch * drift.Next();
    shape.loudness = level.At(t);
    // Breath follows the same envelope as loudness, so both fall silent together.
    shape.breath = 0.5 * level.At(t);
    shape.roughness = 0.9;
    shape.formants = {620.0, 1050.0, 2400.0, 3300.0};
    shape.bandwidths = {160.0, 200.0, 260.0, 320.0};
    shape.gains = {1.0, 0.8, 0.35, 0.15};
    return voice.Next(shape);
  });
}

// A shriek between a pig's squeal and a man's scream: pitch sweeping `from` → `to`, the mouth
// moving from "a" to "i".
Signal Shriek(Random& random, double seconds, const Envelope& level, double from, double to) {
  Voice voice(random.NextU32(), 0.05, 0.2);
  Wander drift(random.NextU32(), 6.0, 0.9, 1.1);
  Noise noise(random.NextU32());
  Biquad rasp(Biquad::Type::BandPass, 2800.0, 1.0);
  return Synthesize(seconds, [&](double t) {
    const double x = std::min(1.0, t / seconds);
    VoiceShape shape;
    // The square root makes the sweep fast at first: a quarter of the way through, a shriek from
    // 420 to 900 has already reached 660, before drift and the 5 % vibrato.
    shape.pitch =
        (from + (to - from) * std::sqrt(x)) * drift.Next() * (1.0 + 0.05 * std::sin(2 * std::numbers::pi * 7.5 * t));
    shape.loudness = level.At(t);
    shape.breath = 0.6 * level.At(t);
    shape.roughness = 0.5;
    // As x goes from 0 to 1 the first formant falls from 950 to 400 and the second rises from 1500
    // to 2400, which closes the vowel.
    shape.formants = {950.0 - 550.0 * x, 1500.0 + 900.0 * x, 3000.0, 4200.0};
    shape.bandwidths = {200.0, 250.0, 350.0, 450.0};
    shape.gains = {1.0, 0.9, 0.5, 0.3};
    return voice.Next(shape) + rasp.Process(static_cast<float>(noise.White())) * level.At(t) * 0.4;
  });
}

// Distortion, a touch of ring modulation (inhuman), and a big outdoor space.
void Monstrous(Signal& signal, double drive, double ring, double space) {
  Oscillator ringer;
  for (float& sample : signal) {
    // With ring = 0.2 the factor swings between 0.6 and 1.0, so the sound throbs without dropping
    // out.
    const double modulated = sample * (1.0 - ring + ring * ringer.Sine(41.0));
    sample = SoftClip(static_cast<float>(drive * modulated));
  }
  // The reverb comes after the clipping, so its tail is not distorted.
  Reverb night(0.85, 0.55, 0.45);
  night.Apply(signal, 1.0f, static_cast<float>(space));
}

// The layers are mixed before Monstrous, so they are clipped together and roughen one another. The
// last of them ends at 2.5 s, which leaves 0.7 s of the clip for the reverb.
Signal AttackCry(Random& random) {
  const double seconds = 3.2;
  Signal out = Silence(seconds);
  // A sharp intake through the snout, then the cry.
  Signal inhale = NoiseBurst(random, 0.25, [](double t) { return std::sin(std::numbers::pi * t / 0.25); });
  Filter(inhale, Biquad::Type::BandPass, 1200.0, 2.0);
  AddAt(out, inhale, 0.0, 0.4f);
  const Envelope body{{0.0, 0.0}, {0.12, 1.0}, {1.4, 0.9}, {2.2, 0.0}};
  AddAt(out, Growl(random, 2.3, body, 78.0), 0.2, 0.9f);
  const Envelope scream{{0.0, 0.0}, {0.2, 1.0}, {1.2, 0.85}, {1.9, 0.0}};
  AddAt(out, Shriek(random, 2.0, scream, 420.0, 900.0), 0.25, 0.7f);
  Monstrous(out, 2.5, 0.2, 0.35);
  return out;
}

Signal DeathCry(Random& random) {
  const double seconds = 5.0;
  Signal out = Silence(seconds);
  // A long shriek that falls and breaks apart.
  Wander breakup(random.NextU32(), 9.0, 0.2, 1.0);
  const Envelope fall{{0.0, 0.0}, {0.1, 1.0}, {1.2, 0.8}, {2.6, 0.0}};
  Signal shriek = Shriek(random, 2.7, fall, 950.0, 240.0);
  for (std::size_t i = 0; i < shriek.size(); ++i) {
    const double t = double(i) * kSamplePeriod;
    // Drawn for every sample, even during the first 0.8 s when it is not used, so the wander keeps
    // time with the clip. Squaring deepens the breaks: a value of 0.2 leaves a gain of 0.04.
    const double b = breakup.Next();
    shriek[i] *= static_cast<float>(t < 0.8 ? 1.0 : b * b);
  }
  AddAt(out, shriek, 0.0, 0.7f);
  const Envelope groan{{0.0, 0.0}, {0.2, 0.8}, {2.0, 0.6}, {3.0, 0.0}};
  AddAt(out, Growl(random, 3.1, groan, 65.0), 0.4, 0.8f);
  // Blood in the throat.
  Signal gurgle = Silence(1.6);
  // Each bubble draws its frequency once, in the capture, and rises by 40 % over its 0.05 s, for
  // example from 150 to 210. The last can start just before 1.4 s, so all of them fit the 1.6 s
  // buffer.
  for (double t = 0.0; t < 1.4; t += random.Range(0.02, 0.07))
    AddAt(gurgle,
          Tone(
              0.05, [f = random.Range(150.0, 420.0)](double u) { return f * (1.0 + 8.0 * u); },
              [](double u) { return Envelope::Hit(u, 0.001, 0.012); }),
          t, static_cast<float>(random.Range(0.3, 1.0)));
  Filter(gurgle, Biquad::Type::LowPass, 900.0, 0.7);
  AddAt(out, gurgle, 2.2, 0.5f);
  // Applied before the fall and the last breath are added, so those stay free of the distortion
  // and the ring.
  Monstrous(out, 2.0, 0.25, 0.3);
  // The body falls: knees, then the rest of it, and a last breath out.
  Signal fall1 = Footstep(random, Surface::Earth, 2.6);
  Signal fall2 = Footstep(random, Surface::Earth, 3.2);
  AddAt(out, fall1, 3.35, 1.0f);
  AddAt(out, fall2, 3.75, 1.3f);
  Signal exhale =
      NoiseBurst(random, 0.9, [](double t) { return std::sin(std::numbers::pi * t / 0.9) * std::exp(-t / 0.5); });
  Filter(exhale, Biquad::Type::BandPass, 700.0, 1.5);
  AddAt(out, exhale, 4.0, 0.25f);
  return out;
}

// The pig man walking: heavy, uneven steps with a dragging foot and a rasping breath, as a loop.
Signal PigManSteps(Random& random, double seconds) {
  Signal loop = Silence(seconds);
  const double stride = seconds / 4.0;
  for (int step = 0; step < 4; ++step) {
    // A limp: every other step comes late.
    const double at = step * stride + (step % 2 == 1 ? 0.12 * stride : 0.0);
    AddWrapped(loop, Footstep(random, Surface::Earth, step % 2 == 0 ? 1.9 : 1.6), at, step % 2 == 0 ? 1.0f : 0.75f);
    if (step % 2 == 1) {
      Signal drag = Grains(
          random, 0.35, [](double t) { return 2500.0 * std::sin(std::numbers::pi * t / 0.35); }, 0.0005);
      // Only the late foot drags, starting 0.12 s after it lands.
      Filter(drag, Biquad::Type::BandPass, 900.0, 0.7);
      AddWrapped(loop, drag, at + 0.12, 0.5f);
    }
  }
  for (int breath = 0; breath < 2; ++breath) {
    const Envelope rasp{{0.0, 0.0}, {0.15, 0.6}, {0.5, 0.3}, {0.7, 0.0}};
    AddWrapped(loop, Growl(random, 0.75, rasp, 55.0), breath * seconds / 2.0 + 0.3, 0.35f);
  }
  // The reverb runs over the loop as a loop, so its tail carries on into the start and is not cut
  // at the join.
  return ProcessLooped(loop, [](Signal& s) {
    Reverb night(0.7, 0.35, 0.5);
    night.Apply(s, 1.0f, 0.15f);
  });
}

// Something heavy walking past outside the wall, unseen.
Signal ScareSteps(Random& random) {
  const double seconds = 6.5;
  Signal out = Silence(seconds);
  for (int step = 0; step < 9; ++step) {
    const double at = 0.2 + step * random.Range(0.62, 0.72);
    // The level swells and fades as if the walker came nearer and left: the first and last steps
    // get about 0.59, the middle one 1.0.
    const double level = std::sin(std::numbers::pi * (step + 1) / 10.0);
    AddAt(out, Footstep(random, Surface::Earth, 1.7), at, static_cast<float>(0.4 + 0.6 * level));
  }
  Reverb night(0.6, 0.35, 0.5);
  night.Apply(out, 1.0f, 0.2f);
  return out;
}

Signal PlayerDeath(Random& random) {
  const double seconds = 3.0;
  Signal out = Silence(seconds);
  // The blow: a deep thud with a wet crunch.
  Signal blow = Tone(
      0.4, [](double t) { return 55.0 + 80.0 * std::exp(-t / 0.03); },
      [](double t) { return Envelope::Hit(t, 0.001, 0.09); });
  AddAt(out, blow, 0.0, 1.0f);
  Signal crunch = Grains(
      random, 0.2, [](double t) { return 9000.0 * std::exp(-t / 0.04); }, 0.0006);
  Filter(crunch, Biquad::Type::BandPass, 1100.0, 0.8);
  AddAt(out, crunch, 0.005, 0.8f);
  // A choked gasp.
  Voice voice(random.NextU32(), 0.08, 0.3);
  Signal gasp = Synthesize(0.6, [&](double t) {
    const double x = t / 0.6;
    VoiceShape shape;
    shape.pitch = 150.0 - 40.0 * x;
    shape.loudness = 0.35 * std::sin(std::numbers::pi * x);
    // The breath peaks at x = 0.25, ahead of the voice at x = 0.5, so the gasp starts as air and
    // then gains tone.
    shape.breath = 1.0 * std::sin(std::numbers::pi * std::sqrt(x));
    shape.roughness = 0.6;
    shape.formants = {650.0, 1100.0, 2500.0, 3500.0};
    shape.bandwidths = {180.0, 220.0, 300.0, 400.0};
    shape.gains = {1.0, 0.7, 0.4, 0.2};
    return voice.Next(shape);
  });
  AddAt(out, gasp, 0.3, 0.6f);
  // Falling down: knees, then the body.
  AddAt(out, Footstep(random, Surface::Earth, 2.2), 1.05, 0.9f);
  AddAt(out, Footstep(random, Surface::Earth, 2.8), 1.45, 1.1f);
  Reverb night(0.6, 0.3, 0.5);
  night.Apply(out, 1.0f, 0.15f);
  return out;
}

}  // namespace

// The length in each recipe repeats the one its generator builds, so change the two together.
void AddPigMan(std::vector<ClipRecipe>& clips) {
  clips.push_back({"audio/pigman/footsteps",
                   "the pig man walking: heavy limping steps, a dragging foot, rasping breath", 3.2, true, 0.8f,
                   [](Random& random) { return PigManSteps(random, 3.2); }});
  clips.push_back({"audio/pigman/attack", "the pig man's cry as it attacks: a growl and a shriek, half pig, half man",
                   3.2, false, 0.95f, AttackCry});
  clips.push_back({"audio/pigman/death", "the pig man's death: a falling, breaking shriek, a gurgle, the body falling",
                   5.0, false, 0.95f, DeathCry});
  clips.push_back({"audio/scares/footsteps", "heavy footsteps passing by outside, unseen (for a moving source)", 6.5,
                   false, 0.8f, ScareSteps});
  clips.push_back(
      {"audio/player/death", "the player struck down: a blow, a choked gasp, a fall", 3.0, false, 0.9f, PlayerDeath});
}

}  // namespace soundgen
