#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "app/GameServices.h"
#include "host/Engine.h"
#include "host/platform/Logger.h"
#include "host/platform/SettingsStore.h"
#include "translation/TranslatorManager.h"

namespace {

// The shipped farm, wired as the game wires a headless run.
struct ShippedGame {
  ShippedGame() : settings(SettingsDir(), log), services(log, settings, {.contentDir = PIGFARM_SOURCE_CONTENT_DIR}) {
    log.SetEcho(false);
    services.Attach(engine);
    services.StartTranslation(engine);
  }
  ~ShippedGame() { TranslatorManager::Reset(); }
  // Settings are never saved here; a folder that need not exist is enough.
  static std::filesystem::path SettingsDir() { return std::filesystem::temp_directory_path() / "pigfarm-bench-settings"; }
  host::Logger log;
  host::SettingsStore settings;
  app::GameServices services;
  host::Engine engine{log};
};

// Loading "Game" headless: parsing, objects and components, the collision world, the navigation
// mesh, the translation marks and every creation hook.
void BM_GameSceneLoad(benchmark::State& state) {
  ShippedGame game;
  for (auto _ : state) game.engine.LoadSceneNow("Game");
}
BENCHMARK(BM_GameSceneLoad)->Unit(benchmark::kMillisecond);

// One headless frame of the farm in the middle of day 1 (the opening transition is over).
void BM_GameSceneFrame(benchmark::State& state) {
  ShippedGame game;
  game.engine.LoadSceneNow("Game");
  for (int frame = 0; frame < 300; ++frame) game.engine.Step(1.0f / 60);
  std::vector<double> frames;
  frames.reserve(1 << 16);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    game.engine.Step(1.0f / 60);
    const auto end = std::chrono::steady_clock::now();
    if (frames.size() < frames.capacity()) frames.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  state.counters["objects"] = static_cast<double>(game.engine.Objects().size());
  if (!frames.empty()) {
    std::sort(frames.begin(), frames.end());
    state.counters["median_us"] = frames[frames.size() / 2];
  }
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
