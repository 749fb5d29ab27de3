#include <cmath>
#include <numbers>
#include <vector>

#include "tools/soundgen/Envelope.h"
#include "tools/soundgen/Families.h"
#include "tools/soundgen/Oscillator.h"
#include "tools/soundgen/Reverb.h"
#include "tools/soundgen/Texture.h"
#include "tools/soundgen/Wander.h"

namespace soundgen {

namespace {

constexpr double kBeat = 1.0;  // 60 beats a minute
constexpr int kBars = 16;      // of four beats
constexpr double kLoopSeconds = kBars * 4 * kBeat;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

struct MelodyNote {
  double beat;  // from the start of the theme
  int midi;
  double beats;  // how long it is held
};

// A music-box tine: a sine with a bright, quickly fading metallic overtone (two-operator FM).
Signal MusicBox(double frequency, double seconds, double detune) {
  Oscillator carrier, modulator, octave, tine;
  // Exponential fades kept as running products (cheaper than exp() for every sample).
  const double indexFall = std::exp(-kSamplePeriod / 0.12), octaveFall = std::exp(-kSamplePeriod / 0.4);
  const double tineFall = std::exp(-kSamplePeriod / 0.015), ringFall = std::exp(-kSamplePeriod / 1.1);
  double index = 1.8, octaveLevel = 0.35, tineLevel = 0.3, ring = 1.0;
  return Synthesize(seconds, [&](double t) {
    const double m = modulator.Sine(frequency * 3.5) * index;
    const double f = frequency * (1.0 + detune) * (1.0 + 0.03 * m);
    const double body = carrier.Sine(f) + octaveLevel * octave.Sine(frequency * 2.0);
    const double click = tine.Sine(frequency * 7.1) * tineLevel;
    const double attack = t < 0.002 ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / 0.002) : 1.0;
    index *= indexFall, octaveLevel *= octaveFall, tineLevel *= tineFall, ring *= ringFall;
    return (body + click) * attack * ring;
  });
}

// A soft pad for the chords: detuned saws through a closed filter, slow to swell and fade.
Signal Pad(Random& random, double frequency, double seconds) {
  Oscillator a(random.Uniform()), b(random.Uniform());
  Biquad dull(Biquad::Type::LowPass, 700.0, 0.6);
  Wander breath(random.NextU32(), 0.5, 0.8, 1.0);
  const Envelope level{{0.0, 0.0}, {1.5, 1.0}, {seconds - 1.5, 0.85}, {seconds, 0.0}};
  return Synthesize(seconds, [&](double t) {
    const double wave = a.Saw(frequency * 1.003) + b.Saw(frequency * 0.997);
    return dull.Process(static_cast<float>(wave * 0.5)) * level.At(t) * breath.Next();
  });
}

// A low bowed note under each chord.
Signal Bass(double frequency, double seconds) {
  Oscillator fundamental, second;
  const Envelope level{{0.0, 0.0}, {0.8, 1.0}, {seconds - 1.0, 0.8}, {seconds, 0.0}};
  return Synthesize(seconds, [&](double t) {
    return (fundamental.Sine(frequency) + 0.3 * second.Sine(frequency * 2.0)) * level.At(t);
  });
}

// The menu theme: a slow lullaby in D minor on a music box over a dark pad, 16 bars that loop.
Signal MenuTheme(Random& random) {
  // Two bars a chord: Dm, Bb, Gm, A, Dm, F C, Gm Bb, A. Chords as MIDI notes, lowest first.
  const std::vector<std::pair<double, std::vector<int>>> chords = {
      {0, {50, 57, 62, 65}},  {8, {46, 58, 62, 65}},  {16, {43, 55, 58, 62}}, {24, {45, 57, 61, 64}},
      {32, {50, 57, 62, 65}}, {40, {41, 57, 60, 65}}, {44, {48, 55, 60, 64}}, {48, {43, 55, 58, 62}},
      {52, {46, 58, 62, 65}}, {56, {45, 57, 61, 64}}};
  const std::vector<MelodyNote> melody = {
      {0, 69, 2},  {2, 65, 1},  {3, 64, 1},  {4, 62, 2},  {7, 57, 1},                             // bars 1-2
      {8, 62, 1},  {9, 65, 1},  {10, 70, 2}, {12, 69, 3},                                         // 3-4
      {16, 67, 1}, {17, 70, 1}, {18, 74, 2}, {20, 72, 1}, {21, 70, 1}, {22, 69, 1}, {23, 67, 1},  // 5-6
      {24, 69, 2}, {26, 73, 1}, {27, 76, 1}, {28, 76, 4},                                         // 7-8
      {32, 77, 2}, {34, 76, 1}, {35, 74, 1}, {36, 69, 3},                                         // 9-10
      {40, 72, 1}, {41, 69, 1}, {42, 65, 1}, {43, 69, 1}, {44, 67, 2}, {46, 64, 2},               // 11-12
      {48, 62, 1}, {49, 67, 1}, {50, 70, 1}, {51, 74, 1}, {52, 77, 2}, {54, 74, 2},               // 13-14
      {56, 73, 2}, {58, 64, 1}, {59, 69, 1}, {60, 64, 2}, {62, 61, 2}};                           // 15-16
  // Notes are laid on the loop with their tails wrapping round to its start, and the reverb runs over
  // it as a loop: the theme then plays on over the loop point as if it were repeated.
  Signal dry = Silence(kLoopSeconds);
  for (std::size_t i = 0; i < chords.size(); ++i) {
    const double start = chords[i].first * kBeat;
    const double end = (i + 1 < chords.size() ? chords[i + 1].first : 64.0) * kBeat;
    const std::vector<int>& chord = chords[i].second;
    AddWrapped(dry, Bass(Note(chord[0] - 12), end - start + 1.0), start, 0.2f);
    for (std::size_t n = 1; n < chord.size(); ++n)
      AddWrapped(dry, Pad(random, Note(chord[n] - 12), end - start + 1.5), start, 0.12f);
  }
  for (const MelodyNote& note : melody) {
    const double f = Note(note.midi);
    AddWrapped(dry, MusicBox(f, 3.0 + 0.5 * note.beats, random.Range(-0.002, 0.002)), note.beat * kBeat, 0.3f);
    // A softer tine an octave down, like a second comb in the box.
    AddWrapped(dry, MusicBox(f * 0.5, 1.5, 0.0), note.beat * kBeat + 0.01, 0.08f);
  }
  return ProcessLooped(dry, [](Signal& s) {
    Reverb hall(0.92, 0.7, 0.5);
    hall.Apply(s, 0.85f, 0.45f);
  });
}

}  // namespace

void AddMusic(std::vector<ClipRecipe>& clips) {
  clips.push_back({"audio/music/menu", "the menu theme: a slow lullaby in D minor on a music box over a dark pad",
                   kLoopSeconds, true, 0.7f, MenuTheme});
}

}  // namespace soundgen
