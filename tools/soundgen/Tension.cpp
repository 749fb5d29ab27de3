#include <cmath>
#include <numbers>

#include "tools/soundgen/Biquad.h"
#include "tools/soundgen/Envelope.h"
#include "tools/soundgen/Families.h"
#include "tools/soundgen/Noise.h"

namespace soundgen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kDroneSeconds = 16.0;
constexpr double kHeartbeatSeconds = 2.0;  // two beats at 60 a minute; pitch makes it race

// A low, uneasy drone: two close low tones beating against each other under a flat fifth, a
// breath of dark noise, slow swells. Every partial fits the loop a whole number of times, so the
// loop has no seam.
Signal Drone(Random& random) {
  // Frequencies in whole cycles per loop (n / 16 Hz).
  const double loopHz = 1.0 / kDroneSeconds;
  struct Partial {
    double hz, level, swellCycles, phase;
  };
  const Partial partials[] = {{880 * loopHz, 0.5, 1, random.Range(0.0, kTwoPi)},     // 55 Hz
                              {893 * loopHz, 0.4, 2, random.Range(0.0, kTwoPi)},     // 55.8 Hz: a slow beat
                              {1249 * loopHz, 0.22, 3, random.Range(0.0, kTwoPi)},   // 78 Hz: a flat fifth
                              {1773 * loopHz, 0.08, 5, random.Range(0.0, kTwoPi)},   // 110.8 Hz
                              {2498 * loopHz, 0.05, 4, random.Range(0.0, kTwoPi)}};  // 156 Hz
  Signal drone = Synthesize(kDroneSeconds, [&](double t) {
    double sum = 0.0;
    for (const Partial& p : partials) {
      const double swell = 0.65 + 0.35 * std::sin(kTwoPi * p.swellCycles * loopHz * t + p.phase);
      sum += p.level * swell * std::sin(kTwoPi * p.hz * t + p.phase);
    }
    return sum;
  });
  // Dark breath: brown noise, low-passed, faded round the loop.
  Noise noise(random.NextU32());
  Biquad dark(Biquad::Type::LowPass, 180.0, 0.7);
  Signal breath =
      Synthesize(kDroneSeconds + 2.0, [&](double) { return dark.Process(static_cast<float>(noise.Brown())); });
  breath = CrossfadeLoop(breath, drone.size());
  for (std::size_t i = 0; i < drone.size(); ++i) {
    const double t = double(i) * kSamplePeriod;
    drone[i] += static_cast<float>(0.6 * breath[i] * (0.6 + 0.4 * std::sin(kTwoPi * 3 * loopHz * t)));
  }
  return drone;
}

// One heart sound: a low thud, its pitch falling as it is struck.
Signal Thud(double seconds, double hz, double tau) {
  double phase = 0.0;
  return Synthesize(seconds, [&](double t) {
    phase += kTwoPi * hz * (1.0 + 0.6 * std::exp(-t / 0.02)) * kSamplePeriod;
    return Envelope::Hit(t, 0.006, tau) * std::sin(phase);
  });
}

// A slow heartbeat heard from inside: lub-dub, lub-dub.
Signal Heartbeat(Random& random) {
  Signal beat = Silence(kHeartbeatSeconds);
  for (int i = 0; i < 2; ++i) {
    const double at = i * 1.0;
    AddAt(beat, Thud(0.3, random.Range(46.0, 52.0), 0.06), at, 1.0f);
    AddAt(beat, Thud(0.25, random.Range(58.0, 64.0), 0.045), at + 0.28, 0.7f);
  }
  // The beats decay to silence long before the loop point.
  return beat;
}

}  // namespace

void AddTension(std::vector<ClipRecipe>& clips) {
  clips.push_back({"audio/tension/drone", "a low uneasy drone that swells while the pig man hunts", kDroneSeconds, true,
                   0.8f, Drone});
  clips.push_back({"audio/tension/heartbeat", "a slow heartbeat heard from inside, two beats (pitch it up to race)",
                   kHeartbeatSeconds, true, 0.8f, Heartbeat});
}

}  // namespace soundgen
