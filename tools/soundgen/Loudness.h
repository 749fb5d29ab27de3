#pragma once

#include <cstddef>
#include <string>

#include "tools/soundgen/Signal.h"

namespace soundgen {

// Loudness measures of a mono clip at kSampleRate. A clip that loops is measured as the loop it
// is: its windows and filters run round from its end into its start.

// Integrated loudness in LUFS (ITU-R BS.1770: K-weighting, 400 ms blocks every 100 ms, gated at
// -70 LUFS and 10 LU below the ungated level). A clip shorter than a block is one block; a silent
// one gives -70.
double IntegratedLoudness(const Signal& signal, bool loop);
// The true peak (the largest magnitude of the signal oversampled four times), as a linear level.
double TruePeak(const Signal& signal, bool loop);
// dBFS of a linear level (-200 for 0).
double Decibels(double level);

// How the join of a loop compares with the steps the clip takes anywhere else.
struct LoopSeam {
  double seam = 0.0;     // |first sample - last sample|
  double typical = 0.0;  // the 99th percentile of |x[i+1] - x[i]| over the clip
};
LoopSeam MeasureSeam(const Signal& signal);
// A seam passes when it is no bigger than the typical step plus this (one 16-bit step).
constexpr double kSeamTolerance = 1.0 / 32768.0;

// What a clip is, for its loudness target.
enum class ClipKind { Effect, Voice, Ambience, Music };

// The kind of a clip by its asset name: pigs' and the pig man's cries are voices, ambience beds and
// the fire are ambience, the music, the stingers and the tension loops are music; the rest effects.
ClipKind KindOf(const std::string& assetName);
const char* KindName(ClipKind kind);

// The level a clip of each kind is set to at build time.
struct LoudnessTarget {
  bool byLoudness = true;         // integrated loudness; else by true peak (the clip's own peak)
  double lufs = -23.0;            // the loudness, when byLoudness
  double tolerance = 1.0;         // in LU, either side
  double truePeakCeiling = -1.0;  // dBTP that nothing exceeds
};
LoudnessTarget TargetFor(ClipKind kind);

// Sets the clip's level to its target: by loudness (held under the ceiling when that would clip), or
// so that its true peak is `peak` (for effects; never above the ceiling).
void NormalizeLoudness(Signal& signal, ClipKind kind, bool loop, double peak);

}  // namespace soundgen
