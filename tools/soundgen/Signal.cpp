/*
 * Holds the sample-level tools for placing, levelling, looping and shaping clips. Most work in
 * place on a caller's buffer, and times in seconds become frame positions by rounding. For a
 * seamless loop, CrossfadeLoop first joins the ends of a longer take, and ProcessLooped then runs
 * filters with memory over it without opening a new seam.
 */
#include "tools/soundgen/Signal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/soundgen/Biquad.h"

namespace soundgen {

std::size_t Frames(double seconds) {
  // Negative times are clamped first, since converting a negative count to an unsigned size would
  // give a huge one.
  return static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * kSampleRate));
}

Signal Silence(double seconds) { return Signal(Frames(seconds), 0.0f); }

void AddAt(Signal& target, const Signal& source, double atSeconds, float gain) {
  const long start = std::lround(atSeconds * kSampleRate);
  for (std::size_t i = 0; i < source.size(); ++i) {
    const long at = start + static_cast<long>(i);
    // With a negative start the first source samples are skipped and the rest still land from
    // frame 0.
    if (at < 0) continue;
    if (static_cast<std::size_t>(at) >= target.size()) break;
    target[at] += source[i] * gain;
  }
}

void AddWrapped(Signal& target, const Signal& source, double atSeconds, float gain) {
  if (target.empty()) return;
  const long size = static_cast<long>(target.size());
  long at = std::lround(atSeconds * kSampleRate) % size;
  // The remainder keeps the sign of a negative time: on a loop of 88200 frames, -1 s gives -44100,
  // moved here to 44100.
  if (at < 0) at += size;
  for (float sample : source) {
    target[at] += sample * gain;
    if (++at == size) at = 0;
  }
}

void Scale(Signal& signal, float gain) {
  for (float& sample : signal) sample *= gain;
}

float Peak(const Signal& signal) {
  float peak = 0.0f;
  for (float sample : signal) peak = std::max(peak, std::fabs(sample));
  return peak;
}

float Rms(const Signal& signal) {
  if (signal.empty()) return 0.0f;
  double sum = 0.0;
  for (float sample : signal) sum += double(sample) * sample;
  return static_cast<float>(std::sqrt(sum / signal.size()));
}

void NormalizePeak(Signal& signal, float peak) {
  const float current = Peak(signal);
  if (current > 0.0f) Scale(signal, peak / current);
}

void FadeEdges(Signal& signal, double inSeconds, double outSeconds) {
  const std::size_t in = std::min(Frames(inSeconds), signal.size());
  const std::size_t out = std::min(Frames(outSeconds), signal.size());
  for (std::size_t i = 0; i < in; ++i)
    signal[i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / in));
  // Counts back from the last sample, which gets factor 0. Where the two fades overlap, both
  // factors apply.
  for (std::size_t i = 0; i < out; ++i)
    signal[signal.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / out));
}

Signal CrossfadeLoop(const Signal& take, std::size_t loopFrames) {
  // The fade is whatever the take has beyond the loop, at most one loop length: an 18 s take for a
  // 16 s loop fades over 2 s. A take no longer than the loop gets no fade.
  const std::size_t fade = std::min(take.size() - std::min(take.size(), loopFrames), loopFrames);
  Signal loop(take.begin(), take.begin() + static_cast<long>(std::min(loopFrames, take.size())));
  for (std::size_t i = 0; i < fade; ++i) {
    const double x = (i + 0.5) / fade;
    const double in = std::sin(0.5 * std::numbers::pi * x);
    const double out = std::cos(0.5 * std::numbers::pi * x);
    // At the start this is almost entirely take[loopFrames], the sample that followed the loop's
    // last one in the take.
    loop[i] = static_cast<float>(take[i] * in + take[loopFrames + i] * out);
  }
  return loop;
}

Signal ProcessLooped(const Signal& loop, const std::function<void(Signal&)>& process) {
  Signal twice(loop);
  twice.insert(twice.end(), loop.begin(), loop.end());
  process(twice);
  // Drops the first pass by position, so `process` must leave the length unchanged.
  return Signal(twice.begin() + static_cast<long>(loop.size()), twice.end());
}

void Tame(Signal& signal, double drive) {
  NormalizePeak(signal, 1.0f);
  // Brings an input of 1 back to exactly 1 after the bend.
  const double scale = 1.0 / std::tanh(drive);
  for (float& sample : signal) sample = static_cast<float>(std::tanh(drive * sample) * scale);
}

float SoftClip(float x) { return std::tanh(x); }

void RemoveRumble(Signal& signal) {
  Biquad highPass(Biquad::Type::HighPass, 20.0, 0.707);
  for (float& sample : signal) sample = highPass.Process(sample);
}

}  // namespace soundgen
