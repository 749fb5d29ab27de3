#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace soundgen {

// Every clip is mono at this rate.
constexpr int kSampleRate = 44100;
constexpr double kSamplePeriod = 1.0 / kSampleRate;

// Mono samples in [-1, 1].
using Signal = std::vector<float>;

// Whole sample frames in `seconds`.
std::size_t Frames(double seconds);
// `seconds` of silence.
Signal Silence(double seconds);
// Adds `source` × gain into `target` from `atSeconds` on; what falls past the end is dropped.
void AddAt(Signal& target, const Signal& source, double atSeconds, float gain = 1.0f);
// As AddAt, but what falls past the end wraps to the start (events on a loop).
void AddWrapped(Signal& target, const Signal& source, double atSeconds, float gain = 1.0f);
void Scale(Signal& signal, float gain);
// The largest absolute sample.
float Peak(const Signal& signal);
// Root mean square over the whole signal.
float Rms(const Signal& signal);
// Scales the signal so that its peak is `peak` (a silent signal stays silent).
void NormalizePeak(Signal& signal, float peak);
// Raised-cosine fades at both ends.
void FadeEdges(Signal& signal, double inSeconds, double outSeconds);
// A loop of `loopFrames` made from a longer take: its tail is cross-faded (equal power) into its head,
// so the last sample runs on into the first as the take did.
Signal CrossfadeLoop(const Signal& take, std::size_t loopFrames);
// Runs `process` (filters, reverb: anything with memory) over a loop as if it had been playing for a
// while: the loop is processed twice in a row and the second pass kept, so the result loops too.
Signal ProcessLooped(const Signal& loop, const std::function<void(Signal&)>& process);
// Evens out a peaky signal: levelled to 1, then bent by tanh(drive × x) so that rare spikes no longer
// set the level of the whole clip.
void Tame(Signal& signal, double drive);
// A gentle saturation that keeps small values and bends large ones below 1.
float SoftClip(float x);
// Removes any DC offset and rumble below about 20 Hz.
void RemoveRumble(Signal& signal);

}  // namespace soundgen

namespace soundgen {

// `seconds` of samples from `sample(t)`, t in seconds from the start.
template <class SampleAt>
Signal Synthesize(double seconds, SampleAt&& sample) {
  Signal signal(Frames(seconds));
  for (std::size_t i = 0; i < signal.size(); ++i) signal[i] = static_cast<float>(sample(double(i) * kSamplePeriod));
  return signal;
}

}  // namespace soundgen
