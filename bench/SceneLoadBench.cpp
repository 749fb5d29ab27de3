#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "BenchFarm.h"
#include "host/AssetStore.h"
#include "host/Engine.h"
#include "host/SceneCatalog.h"
#include "host/SceneLoader.h"
#include "host/TemplateStore.h"
#include "host/physics/LayerTable.h"
#include "host/platform/Logger.h"

namespace {

using bench_support::BenchFarm;

// Reports the size of what one load makes.
void CountScene(benchmark::State& state, const host::Engine& engine) {
  size_t components = 0;
  const std::vector<host::SceneObject*> objects = engine.Objects();
  for (const host::SceneObject* object : objects) components += object->Components().size() - 1;
  state.counters["objects"] = static_cast<double>(objects.size());
  state.counters["components"] = static_cast<double>(components);
}

// Parsing the farm's text into objects with their fields set (prefabs read from disk each time, as
// on a first load); the objects are freed outside the timing.
void BM_SceneLoadText(benchmark::State& state) {
  BenchFarm farm({.yards = static_cast<int>(state.range(0))});
  const host::SceneCatalog catalog(BenchFarm::ContentDir());
  state.counters["bytes"] = static_cast<double>(farm.Json().size());
  host::AssetStore assets;
  const host::LayerTable layers;
  for (auto _ : state) {
    std::optional<host::TemplateStore> templates(std::in_place, catalog, assets, layers);
    host::LoadedScene scene =
        host::SceneLoader(catalog, assets, layers, &*templates).LoadText(farm.Json(), "BenchFarm.json", "BenchFarm");
    benchmark::DoNotOptimize(scene.objects.data());
    state.PauseTiming();
    scene.objects.clear();
    templates.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SceneLoadText)->Arg(8)->Unit(benchmark::kMillisecond);

// A whole load into a fresh engine: reading the file, parsing, and the engine adopting the objects
// and running their creation and enable hooks. Making and tearing down the engine is not timed.
void BM_SceneLoadNow(benchmark::State& state) {
  BenchFarm farm({.yards = static_cast<int>(state.range(0))});
  const auto catalog = std::make_shared<host::SceneCatalog>(BenchFarm::ContentDir());
  const std::string file = farm.File().string();
  host::Logger log;
  log.SetEcho(false);
  std::optional<host::Engine> engine;
  for (auto _ : state) {
    state.PauseTiming();
    engine.emplace(log);
    engine->SetSceneCatalog(catalog);
    state.ResumeTiming();
    engine->LoadSceneNow(file);
    state.PauseTiming();
    CountScene(state, *engine);
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SceneLoadNow)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace
