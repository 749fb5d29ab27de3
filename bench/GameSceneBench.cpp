#include <benchmark/benchmark.h>

#include "FrameTimes.h"
#include "support/TestWorld.h"
#include "game/creatures/PigManAI.h"
#include "game/flow/ObjectiveManager.h"
#include "host/Engine.h"
#include "host/SceneObject.h"
#include "host/Transform.h"

namespace {

using bench_support::FrameTimes;
using testing_support::TestWorld;

// Loading "Game" headless: parsing, objects and components, the collision world, the navigation
// mesh, the translation marks and every creation hook.
void BM_GameSceneLoad(benchmark::State& state) {
  TestWorld game{{.capture = false}};
  for (auto _ : state) game.engine.LoadSceneNow("Game");
}
BENCHMARK(BM_GameSceneLoad)->Unit(benchmark::kMillisecond);

// One headless frame of the farm in the middle of day 1 (the opening transition is over).
void BM_GameSceneFrame(benchmark::State& state) {
  TestWorld game{{.capture = false}};
  game.engine.LoadSceneNow("Game");
  for (int frame = 0; frame < 300; ++frame) game.engine.Step(1.0f / 60);
  FrameTimes times;
  for (auto _ : state) times.Step(game.engine);
  state.counters["objects"] = static_cast<double>(game.engine.Objects().size());
  times.Report(state);
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMicrosecond);

// One headless frame of the farm while the pig man hunts the player along the road: its agent
// steering through the crowd, footsteps, the attack test. It is put back 20 m away whenever it
// comes within 8 m, so the chase never ends.
void BM_GameSceneHuntFrame(benchmark::State& state) {
  TestWorld game{{.capture = false}};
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
    times.Step(game.engine);
    state.PauseTiming();
    player->GetTransform().SetPosition(standing);
    if (glm::distance(pigMan->GetTransform().Position(), standing) < 8.0f)
      pigMan->GetTransform().SetPosition(standing + glm::vec3(0.0f, -0.1f, 20.0f));
    state.ResumeTiming();
  }
  if (!pigMan->awakened) state.SkipWithError("the pig man stopped hunting");
  state.counters["moving"] = pigMan->isMoving ? 1 : 0;
  state.counters["z"] = pigMan->GetTransform().Position().z;
  state.counters["objects"] = static_cast<double>(game.engine.Objects().size());
  times.Report(state);
}
BENCHMARK(BM_GameSceneHuntFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
