#include <benchmark/benchmark.h>

#include <cmath>

#include "FrameTimes.h"
#include "PeerWorld.h"

namespace {

using bench_support::FrameTimes;
using bench_support::PeerWorld;

// Frames of `world` after two seconds of warm-up; reports the median frame and that median over
// `units` (what one pig, collider, trigger or component costs when the frame holds `units`).
void TimeFrames(benchmark::State& state, PeerWorld& world, int units) {
  for (int frame = 0; frame < 120; ++frame) world.Step();
  FrameTimes times;
  for (auto _ : state) times.Step(world.Engine());
  const double median = times.MedianMicros();
  state.counters["median_us"] = median;
  state.counters["us_per_unit"] = median / units;
}

// Pigs wandering in a pen that grows with them (one pig per 40 square metres, as in the peer
// workload), nothing else in the world.
void BM_ScalePigs(benchmark::State& state) {
  const int pigs = static_cast<int>(state.range(0));
  const float pen = 20.0f * std::sqrt(static_cast<float>(pigs) / 10.0f);
  PeerWorld world({.boxes = 0,
                   .pigs = pigs,
                   .triggers = 0,
                   .counters = 0,
                   .runner = false,
                   .groundSize = pen + 10.0f,
                   .penSize = pen,
                   .roadRadius = pen});
  TimeFrames(state, world, pigs);
}
BENCHMARK(BM_ScalePigs)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The peer workload with more static boxes on a ground that grows with them (the same density);
// the navigation mesh covers the central 100 m square, where the pigs and the runner are.
void BM_ScaleColliders(benchmark::State& state) {
  const int boxes = static_cast<int>(state.range(0));
  PeerWorld world(
      {.boxes = boxes, .groundSize = 100.0f * std::sqrt(static_cast<float>(boxes) / 300.0f), .navigationSize = 100.0f});
  TimeFrames(state, world, boxes);
}
BENCHMARK(BM_ScaleColliders)->Arg(300)->Arg(3000)->Arg(30000)->Unit(benchmark::kMicrosecond);

// The peer workload with more trigger volumes along the road, all passed through by the runner.
void BM_ScaleTriggers(benchmark::State& state) {
  const int triggers = static_cast<int>(state.range(0));
  PeerWorld world({.triggers = triggers});
  TimeFrames(state, world, triggers);
}
BENCHMARK(BM_ScaleTriggers)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The peer workload with more components that have a per-frame hook (each only counts).
void BM_ScaleComponents(benchmark::State& state) {
  const int counters = static_cast<int>(state.range(0));
  PeerWorld world({.counters = counters});
  TimeFrames(state, world, counters);
}
BENCHMARK(BM_ScaleComponents)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
