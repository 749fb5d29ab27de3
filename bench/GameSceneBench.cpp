#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "app/GameServices.h"
#include "game/creatures/PigManAI.h"
#include "game/flow/ObjectiveManager.h"
#include "host/Engine.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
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

// Times single frames of a game; Report sets the counters ("median_us" is the budget's figure).
class FrameTimes {
 public:
  FrameTimes() { frames_.reserve(1 << 16); }
  void Step(ShippedGame& game) {
    const auto start = std::chrono::steady_clock::now();
    game.engine.Step(1.0f / 60);
    const auto end = std::chrono::steady_clock::now();
    if (frames_.size() < frames_.capacity()) frames_.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  void Report(benchmark::State& state, const ShippedGame& game) {
    state.counters["objects"] = static_cast<double>(game.engine.Objects().size());
    if (frames_.empty()) return;
    std::sort(frames_.begin(), frames_.end());
    state.counters["median_us"] = frames_[frames_.size() / 2];
  }

 private:
  std::vector<double> frames_;
};

// One headless frame of the farm in the middle of day 1 (the opening transition is over).
void BM_GameSceneFrame(benchmark::State& state) {
  ShippedGame game;
  game.engine.LoadSceneNow("Game");
  for (int frame = 0; frame < 300; ++frame) game.engine.Step(1.0f / 60);
  FrameTimes times;
  for (auto _ : state) times.Step(game);
  times.Report(state, game);
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMicrosecond);

// One headless frame of the farm while the pig man hunts the player along the road: its agent
// steering through the crowd, footsteps, the attack test. It is put back 20 m away whenever it
// comes within 8 m, so the chase never ends.
void BM_GameSceneHuntFrame(benchmark::State& state) {
  ShippedGame game;
  game.engine.LoadSceneNow("Game");
  for (int frame = 0; frame < 240; ++frame) game.engine.Step(1.0f / 60);
  host::SceneObject* player = game.engine.FindWithTag("Player");
  PigManAI* pigMan = game.engine.FindObjectOfType<PigManAI>();
  if (!player || !pigMan || !ObjectiveManager::instance) {
    state.SkipWithError("the farm has no player, pig man or objective manager");
    return;
  }
  const glm::vec3 standing(0.0f, 0.1f, 60.0f);
  player->GetTransform().SetPosition(standing);
  pigMan->GetTransform().SetPosition(standing + glm::vec3(0.0f, -0.1f, 20.0f));
  pigMan->awakeningDelay = 0.5f;
  ObjectiveManager::instance->farmGateOpened = true;
  for (int frame = 0; frame < 60; ++frame) game.engine.Step(1.0f / 60);
  if (!pigMan->awakened) {
    state.SkipWithError("the pig man did not wake");
    return;
  }
  FrameTimes times;
  for (auto _ : state) {
    times.Step(game);
    state.PauseTiming();
    player->GetTransform().SetPosition(standing);
    if (glm::distance(pigMan->GetTransform().Position(), standing) < 8.0f)
      pigMan->GetTransform().SetPosition(standing + glm::vec3(0.0f, -0.1f, 20.0f));
    state.ResumeTiming();
  }
  if (!pigMan->awakened) state.SkipWithError("the pig man stopped hunting");
  state.counters["moving"] = pigMan->isMoving ? 1 : 0;
  state.counters["z"] = pigMan->GetTransform().Position().z;
  times.Report(state, game);
}
BENCHMARK(BM_GameSceneHuntFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
