/*
 * Reduces rendered sound to single numbers a test can compare, such as loudness, brightness, decay
 * and delay. Channel and Mono turn interleaved stereo into the one-channel vectors the measures
 * work on, and an index from Onset can serve as the `from` of DecayTime and TailToHeadDecibels.
 * Nothing is kept between calls, and silence gives a finite result instead of a NaN.
 */
#include "host/audio/SignalMeasures.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace audio_test {

namespace {

// In-place radix-2 transform without scaling. The size must be a power of two, because the
// reordering and the passes halve and double it.
void Fft(std::vector<std::complex<double>>& data) {
  const std::size_t n = data.size();
  // Bit-reversed order comes from counting j upwards from its top bit: for 8 values j runs 4, 2,
  // 6, 1, 5, 3, 7. Without i < j the second visit to a pair would undo its swap.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(data[i], data[j]);
  }
  for (std::size_t length = 2; length <= n; length <<= 1) {
    const std::complex<double> step = std::polar(1.0, -2.0 * std::numbers::pi / double(length));
    for (std::size_t start = 0; start < n; start += length) {
      std::complex<double> w(1.0);
      for (std::size_t k = 0; k < length / 2; ++k) {
        const auto even = data[start + k];
        const auto odd = data[start + k + length / 2] * w;
        data[start + k] = even + odd;
        data[start + k + length / 2] = even - odd;
        w *= step;
      }
    }
  }
}

}  // namespace

std::vector<float> Channel(const std::vector<float>& stereo, int channel) {
  std::vector<float> out(stereo.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = stereo[2 * i + static_cast<std::size_t>(channel)];
  return out;
}

std::vector<float> Mono(const std::vector<float>& stereo) {
  std::vector<float> out(stereo.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = stereo[2 * i] + stereo[2 * i + 1];
  return out;
}

double Rms(const std::vector<float>& samples) {
  double sum = 0.0;
  for (float x : samples) sum += double(x) * x;
  return samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size()));
}

double SpectralCentroid(const std::vector<float>& samples, double rate) {
  constexpr std::size_t kWindow = 4096;
  double weighted = 0.0, total = 0.0;
  for (std::size_t start = 0; start + kWindow <= samples.size(); start += kWindow) {
    std::vector<std::complex<double>> bins(kWindow);
    for (std::size_t i = 0; i < kWindow; ++i) {
      const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(kWindow - 1));
      bins[i] = samples[start + i] * hann;
    }
    Fft(bins);
    // Bin 0 is left out so that a constant offset has no weight, and for real input the upper half
    // only mirrors the lower. Bin 100 at 44100 Hz stands for about 1077 Hz.
    for (std::size_t k = 1; k < kWindow / 2; ++k) {
      const double power = std::norm(bins[k]);
      weighted += power * double(k) * rate / double(kWindow);
      total += power;
    }
  }
  return total > 0.0 ? weighted / total : 0.0;
}

std::size_t Onset(const std::vector<float>& samples, float threshold) {
  for (std::size_t i = 0; i < samples.size(); ++i)
    if (std::abs(samples[i]) > threshold) return i;
  return samples.size();
}

double DecayTime(const std::vector<float>& samples, std::size_t from, double rate) {
  if (from >= samples.size()) return 0.0;
  // The extra entry is the zero from which the backward sum starts.
  std::vector<double> remaining(samples.size() - from + 1, 0.0);
  for (std::size_t i = samples.size(); i-- > from;)
    remaining[i - from] = remaining[i - from + 1] + double(samples[i]) * samples[i];
  if (remaining[0] <= 0.0) return 0.0;
  double at5 = -1.0, at25 = -1.0;
  for (std::size_t i = 0; i < remaining.size(); ++i) {
    const double level = 10.0 * std::log10(std::max(remaining[i], 1e-300) / remaining[0]);
    if (at5 < 0.0 && level <= -10.0) at5 = double(i) / rate;
    if (at25 < 0.0 && level <= -30.0) {
      at25 = double(i) / rate;
      break;
    }
  }
  // The two crossings lie 20 dB apart, so three times their distance covers 60 dB: 0.1 s and 0.5 s
  // give 1.2 s.
  return at5 >= 0.0 && at25 > at5 ? 3.0 * (at25 - at5) : 0.0;
}

double TailToHeadDecibels(const std::vector<float>& samples, std::size_t from) {
  double head = 0.0, tail = 0.0;
  for (std::size_t i = 0; i < samples.size(); ++i) (i < from ? head : tail) += double(samples[i]) * samples[i];
  return 10.0 * std::log10(std::max(tail, 1e-300) / std::max(head, 1e-300));
}

int BestLag(const std::vector<float>& a, const std::vector<float>& b, int maxLag) {
  int best = 0;
  double bestSum = -1e300;
  const int n = static_cast<int>(std::min(a.size(), b.size()));
  for (int lag = -maxLag; lag <= maxLag; ++lag) {
    double sum = 0.0;
    // Starting at -lag keeps i + lag from going negative. If `b` is three samples late, a[i] meets
    // its match at b[i + 3] and the sum peaks at lag 3.
    for (int i = std::max(0, -lag); i < n && i + lag < n; ++i)
      sum += double(a[static_cast<std::size_t>(i)]) * b[static_cast<std::size_t>(i + lag)];
    if (sum > bestSum) {
      bestSum = sum;
      best = lag;
    }
  }
  return best;
}

}  // namespace audio_test
