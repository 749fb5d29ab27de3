/*
 * Measures how loud a clip is and scales it to the level set for its kind. NormalizeLoudness
 * drives the rest: it looks up the target, takes the true peak and, for kinds set by loudness, the
 * gated loudness, then applies one gain. Both measures take the same loop flag, which decides
 * whether filters, blocks and interpolation run round the end or stop there. The functions keep no
 * state between calls; filter memory lives in sections built afresh for each measurement.
 * MeasureSeam stands apart and changes nothing.
 */
#include "tools/soundgen/Loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace soundgen {

namespace {

// One second-order section in direct form I, coefficients normalised by a0.
struct Section {
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  // The state must shift after y is computed, older value first; storing x1 before x2 would lose
  // the sample from two steps back.
  double Process(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The two stages of the K-weighting (a high shelf for the head, a high pass for the low end), made
// for kSampleRate from their analogue prototypes.
std::vector<Section> KWeighting() {
  const double rate = kSampleRate;
  double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
  // tan() pre-warps the corner, so that after the bilinear transform it still falls at f0.
  double k = std::tan(std::numbers::pi * f0 / rate);
  const double vh = std::pow(10.0, gain / 20.0), vb = std::pow(vh, 0.4996667741545416);
  double a0 = 1.0 + k / q + k * k;
  // The shelf passes a constant signal at gain 1 and reaches vh, about 1.58 or 4 dB, at half the
  // sample rate.
  Section shelf{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  f0 = 38.13547087602444;
  q = 0.5003270373238773;
  k = std::tan(std::numbers::pi * f0 / rate);
  a0 = 1.0 + k / q + k * k;
  // The numerator sums to zero, so a constant offset settles to nothing.
  Section highPass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  return {shelf, highPass};
}

// The K-weighted signal; a loop is filtered twice round and the second pass kept.
std::vector<double> Weighted(const Signal& signal, bool loop) {
  std::vector<Section> filters = KWeighting();
  std::vector<double> out(signal.size());
  // The sections keep their state from pass 0 into pass 1, so the kept pass starts as if the loop
  // had already been playing. A one-shot clip gets a single pass from silence.
  for (int pass = loop ? 0 : 1; pass < 2; ++pass)
    for (std::size_t i = 0; i < signal.size(); ++i) {
      double x = signal[i];
      for (Section& section : filters) x = section.Process(x);
      out[i] = x;
    }
  return out;
}

// Takes a mean square, hence 10 and not 20 before the logarithm. The floor keeps log10 finite for
// a block of zeros.
double BlockLoudness(double meanSquare) { return -0.691 + 10.0 * std::log10(std::max(meanSquare, 1e-30)); }

}  // namespace

double IntegratedLoudness(const Signal& signal, bool loop) {
  if (signal.empty()) return -70.0;
  const std::vector<double> weighted = Weighted(signal, loop);
  const std::size_t n = weighted.size();
  const std::size_t block = std::min<std::size_t>(n, static_cast<std::size_t>(0.4 * kSampleRate));
  const std::size_t hop = std::max<std::size_t>(1, static_cast<std::size_t>(0.1 * kSampleRate));
  // Running sums of squares, so that a block's energy is one subtraction (a loop wraps round).
  std::vector<double> sums(n + 1, 0.0);
  for (std::size_t i = 0; i < n; ++i) sums[i + 1] = sums[i] + weighted[i] * weighted[i];
  // The block is never longer than the clip and start is below n, so a block wraps at most once.
  const auto energy = [&](std::size_t start) {
    const std::size_t end = start + block;
    if (end <= n) return sums[end] - sums[start];
    return sums[n] - sums[start] + sums[end - n];
  };
  std::vector<double> blocks;
  // A loop starts blocks all the way to its end; a one-shot clip only where a whole block fits.
  // With n = 100, block = 40 and hop = 10 that is 10 blocks against 7.
  const std::size_t last = loop ? n : n - block + 1;
  for (std::size_t start = 0; start < last; start += hop) blocks.push_back(energy(start) / double(block));
  std::vector<double> gated;
  for (double meanSquare : blocks)
    if (BlockLoudness(meanSquare) > -70.0) gated.push_back(meanSquare);
  if (gated.empty()) return -70.0;
  double mean = 0.0;
  for (double meanSquare : gated) mean += meanSquare;
  // Gates compare loudness, but averages are taken over mean squares. Blocks of 1.0 and 0.01
  // average 0.505, or -3.66, so the gate is -13.66; the quiet block at -20.69 drops out and the
  // result is -0.69.
  const double relativeGate = BlockLoudness(mean / double(gated.size())) - 10.0;
  double kept = 0.0;
  std::size_t count = 0;
  for (double meanSquare : gated)
    if (BlockLoudness(meanSquare) > relativeGate) {
      kept += meanSquare;
      ++count;
    }
  return count ? BlockLoudness(kept / double(count)) : -70.0;
}

double TruePeak(const Signal& signal, bool loop) {
  constexpr int kFactor = 4;
  constexpr int kHalfTaps = 16;  // input samples on each side of an interpolated point
  const long n = static_cast<long>(signal.size());
  // The interpolating filter: a sinc under a Hann window, one set of taps per phase.
  std::vector<std::vector<double>> phases(kFactor);
  // Phase 0 is the input sample itself and needs no taps. For phases 1 to 3 t is never zero, so
  // the sinc has no division by zero.
  for (int phase = 1; phase < kFactor; ++phase)
    for (int tap = -kHalfTaps + 1; tap <= kHalfTaps; ++tap) {
      const double t = double(tap) - double(phase) / kFactor;  // distance from the point to the sample
      const double sinc = std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
      const double window = 0.5 + 0.5 * std::cos(std::numbers::pi * t / kHalfTaps);
      phases[static_cast<std::size_t>(phase)].push_back(sinc * window);
    }
  double peak = 0.0;
  for (long i = 0; i < n; ++i) {
    peak = std::max(peak, double(std::abs(signal[static_cast<std::size_t>(i)])));
    for (int phase = 1; phase < kFactor; ++phase) {
      double sum = 0.0;
      const std::vector<double>& taps = phases[static_cast<std::size_t>(phase)];
      for (int tap = -kHalfTaps + 1; tap <= kHalfTaps; ++tap) {
        long at = i + tap;
        if (at < 0 || at >= n) {
          if (!loop) continue;
          // The remainder of a negative number is negative in C++, so n is added before the second
          // one: with n = 10, -3 becomes 7. This also holds for loops shorter than the filter.
          at = ((at % n) + n) % n;
        }
        sum += signal[static_cast<std::size_t>(at)] * taps[static_cast<std::size_t>(tap + kHalfTaps - 1)];
      }
      peak = std::max(peak, std::abs(sum));
    }
  }
  return peak;
}

double Decibels(double level) { return level > 0.0 ? 20.0 * std::log10(level) : -200.0; }

LoopSeam MeasureSeam(const Signal& signal) {
  LoopSeam result;
  if (signal.size() < 2) return result;
  std::vector<double> steps(signal.size() - 1);
  for (std::size_t i = 0; i + 1 < signal.size(); ++i) steps[i] = std::abs(double(signal[i + 1]) - signal[i]);
  // Picks the 99th percentile by index, rounded down: 200 steps give 197. nth_element only has to
  // put that one entry in place.
  const auto at = steps.begin() + static_cast<long>(double(steps.size() - 1) * 0.99);
  std::nth_element(steps.begin(), at, steps.end());
  result.typical = *at;
  result.seam = std::abs(double(signal.front()) - signal.back());
  return result;
}

ClipKind KindOf(const std::string& name) {
  // rfind from position 0 can match only at the start, so this is a prefix test.
  const auto under = [&](const char* folder) { return name.rfind(folder, 0) == 0; };
  if (under("audio/ambience/") || under("audio/fire/")) return ClipKind::Ambience;
  if (under("audio/music/") || under("audio/stingers/") || under("audio/tension/")) return ClipKind::Music;
  if (under("audio/pigs/") || name == "audio/pigman/attack" || name == "audio/pigman/death") return ClipKind::Voice;
  return ClipKind::Effect;
}

const char* KindName(ClipKind kind) {
  switch (kind) {
    case ClipKind::Effect: return "effect";
    case ClipKind::Voice: return "voice";
    case ClipKind::Ambience: return "ambience";
    case ClipKind::Music: return "music";
  }
  return "effect";
}

LoudnessTarget TargetFor(ClipKind kind) {
  switch (kind) {
    // Fields not named here keep the defaults from the struct, the ceiling among them.
    case ClipKind::Effect: return {.byLoudness = false};
    case ClipKind::Voice: return {.lufs = -20.0};
    case ClipKind::Ambience: return {.lufs = -23.0};
    case ClipKind::Music: return {.lufs = -23.0};
  }
  return {};
}

void NormalizeLoudness(Signal& signal, ClipKind kind, bool loop, double peak) {
  const LoudnessTarget target = TargetFor(kind);
  const double truePeak = TruePeak(signal, loop);
  // A silent clip stays as it is; the gains below divide by the peak.
  if (truePeak <= 0.0) return;
  const double ceiling = std::pow(10.0, target.truePeakCeiling / 20.0);
  double gain = target.byLoudness ? std::pow(10.0, (target.lufs - IntegratedLoudness(signal, loop)) / 20.0)
                                  : std::min(peak, ceiling) / truePeak;
  // Held a little under the ceiling: rounding to 16 bits moves the peak by a sample step.
  gain = std::min(gain, ceiling * 0.995 / truePeak);
  Scale(signal, static_cast<float>(gain));
}

}  // namespace soundgen
