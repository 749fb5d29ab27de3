#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchFarm.h"
#include "FrameTimes.h"
#include "host/Engine.h"
#include "host/SceneCatalog.h"
#include "host/platform/Logger.h"

namespace {

using bench_support::BenchFarm;

// One headless frame of a loaded farm: every component's update and late update, the routines and
// repeating calls that are due, world positions read through the hierarchy. The argument is the
// number of yards (8 makes about 300 objects and 600 components besides transforms). Reports the
// median and the 99th percentile of single frames next to the mean.
void BM_EngineFrame(benchmark::State& state) {
  BenchFarm farm({.yards = static_cast<int>(state.range(0))});
  host::Logger log;
  log.SetEcho(false);
  host::Engine engine(log);
  engine.SetSceneCatalog(std::make_shared<host::SceneCatalog>(BenchFarm::ContentDir()));
  engine.LoadSceneNow(farm.File().string());
  // Two seconds of game time: every component has started, timers and routines are in their cycle.
  for (int frame = 0; frame < 120; ++frame) engine.Step(1.0f / 60);

  bench_support::FrameTimes times;
  for (auto _ : state) times.Step(engine);

  size_t components = 0;
  const std::vector<host::SceneObject*> objects = engine.Objects();
  for (const host::SceneObject* object : objects) components += object->Components().size() - 1;  // less the transform
  state.counters["objects"] = static_cast<double>(objects.size());
  state.counters["components"] = static_cast<double>(components);
  times.Report(state);
  state.counters["p99_us"] = times.PercentileMicros(0.99);
}
BENCHMARK(BM_EngineFrame)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
