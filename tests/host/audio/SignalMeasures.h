#pragma once

#include <vector>

// Measurements of rendered sound for the loopback tests.
namespace audio_test {

// The left or right channel of interleaved stereo.
std::vector<float> Channel(const std::vector<float>& stereo, int channel);
// Left plus right.
std::vector<float> Mono(const std::vector<float>& stereo);
// Root mean square.
double Rms(const std::vector<float>& samples);
// Power-weighted mean frequency in Hz of the signal (averaged over windows of 4096 samples).
double SpectralCentroid(const std::vector<float>& samples, double rate);
// Index of the first sample above `threshold` in magnitude, or the size when none is.
std::size_t Onset(const std::vector<float>& samples, float threshold = 1e-3f);
// Reverberation time (60 dB) from the energy decay of `samples` from `from` on, by Schroeder's
// backward integration over its fall from -10 to -30 dB (past the early reflections); 0 when it never falls that far.
double DecayTime(const std::vector<float>& samples, std::size_t from, double rate);
// Energy from `from` on relative to the energy before it, in dB (how much tail follows).
double TailToHeadDecibels(const std::vector<float>& samples, std::size_t from);
// The lag in samples (positive: `b` behind `a`) at which the two signals correlate best, within ±maxLag.
int BestLag(const std::vector<float>& a, const std::vector<float>& b, int maxLag);

}  // namespace audio_test
