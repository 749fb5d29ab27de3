#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "FrameTimes.h"
#include "PeerWorld.h"

namespace {

using bench_support::FrameTimes;
using bench_support::PeerWorld;

constexpr int kWarmUpFrames = 300;
constexpr int kTimedFrames = 6000;

// What the workload must do to count: the runner goes round the road on the ground without
// meeting a box, passes the triggers in and out, and the pigs walk.
std::string Problem(const PeerWorld::Tally& tally, int frames) {
  if (tally.feetHits != frames || tally.downHits != frames) return "the runner left the ground";
  if (tally.aheadHits != 0) return "a box stands on the road";
  if (tally.laps < 2.5 || tally.laps > 3.0) return "the runner ran " + std::to_string(tally.laps) + " laps";
  if (tally.enters != tally.exits || tally.enters < 25)
    return "the triggers counted " + std::to_string(tally.enters) + " enters";
  if (tally.pigMetres < 300.0) return "the pigs walked " + std::to_string(tally.pigMetres) + " m";
  return {};
}

// The peer workload of docs/performance.md: 300 warm-up frames, then 6,000 frames at 1/60 s,
// timed; the world is built anew for each repetition, outside the timing. Reports frames a second
// (fps), the median frame and what the workload did (counted from the first frame).
void BM_PeerWorkload(benchmark::State& state) {
  PeerWorld::Tally tally;
  double fps = 0.0, median = 0.0;
  for (auto _ : state) {
    PeerWorld world({});
    for (int frame = 0; frame < kWarmUpFrames; ++frame) world.Step();
    FrameTimes times;
    for (int frame = 0; frame < kTimedFrames; ++frame) times.Step(world.Engine());
    state.SetIterationTime(times.TotalSeconds());
    fps = kTimedFrames / times.TotalSeconds();
    median = times.MedianMicros();
    tally = world.Count();
    if (const std::string problem = Problem(tally, kWarmUpFrames + kTimedFrames); !problem.empty()) {
      state.SkipWithError(problem.c_str());
      return;
    }
  }
  state.counters["fps"] = fps;
  state.counters["median_us"] = median;
  state.counters["laps"] = tally.laps;
  state.counters["enters"] = tally.enters;
  state.counters["exits"] = tally.exits;
  state.counters["pig_m"] = tally.pigMetres;
  state.counters["stuck"] = tally.pigsStuck;
}
BENCHMARK(BM_PeerWorkload)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
