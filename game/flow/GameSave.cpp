/*
 * Saves the running game scene and puts it back into a newly loaded one. RequestSave only sets a
 * flag; OnLateUpdate keeps asking CanSaveNow and saves on the first frame that allows it. On a
 * continued game OnStart takes the pending state out of GameState and Restore applies it. Capture
 * and Apply both work against a baseline freshly loaded from the catalog, so the two sides have to
 * use the same scene. A state that cannot be restored is set aside and the main menu is loaded.
 */
#include "game/flow/GameSave.h"

#include <exception>
#include <vector>

#include "game/GameSingleton.h"
#include "game/flow/DayManager.h"
#include "game/flow/GameState.h"
#include "game/flow/ObjectiveManager.h"
#include "game/presentation/HUDController.h"
#include "game/presentation/TimeManager.h"
#include "host/ContentDigest.h"
#include "host/Engine.h"
#include "host/SceneLoader.h"
#include "host/SceneState.h"
#include "host/platform/Logger.h"
#include "host/platform/SaveFile.h"
#include "host/platform/SettingsStore.h"
#include "host/registry/JsonReadError.h"
#include "host/registry/TypeBuilder.h"

namespace {

constexpr const char* kGameScene = "Game";

}  // namespace

host::SaveFile GameSave::File(host::Engine& engine) {
  std::string digest;
  try {
    // Without a catalog, or when the digest cannot be computed, the digest stays empty and the
    // SaveFile is still built.
    if (engine.Catalog()) digest = host::ContentDigest::OfScene(*engine.Catalog(), kGameScene);
  } catch (const std::exception& error) {
    engine.LogError(std::string("cannot tell the game content's digest: ") + error.what());
  }
  return host::SaveFile(engine.Settings().Directory(), digest, engine.Log());
}

void GameSave::RemoveSave(host::Engine& engine) {
  const host::SaveFile file = File(engine);
  if (!file.Exists()) return;
  // The event is emitted only if a file existed and its removal succeeded.
  if (file.Remove()) engine.Emit("save", {{"action", "removed"}});
}

// Relies on OnCreate having set instance before the first OnStart. It turns false as soon as
// OnStart here has taken the pending state.
bool GameSave::Restoring() { return instance && GameState::Of(instance->GetEngine()).pendingRestore.has_value(); }

void GameSave::RequestSave() { saveRequested_ = true; }

void GameSave::OnCreate() { ClaimSingleton(instance, *this); }

void GameSave::OnStart() {
  GameState* run = GetEngine().FindService<GameState>();
  if (!run || !run->pendingRestore) return;
  const nlohmann::json state = std::move(*run->pendingRestore);
  // Moving the content out leaves the optional engaged, so without the reset Restoring would stay
  // true.
  run->pendingRestore.reset();
  Restore(state);
}

void GameSave::OnLateUpdate() {
  if (saveRequested_ && CanSaveNow()) {
    // Cleared before Save, so a failed save is not tried again on the next frame; it takes another
    // RequestSave.
    saveRequested_ = false;
    Save();
  }
}

bool GameSave::CanSaveNow() const {
  if (GameState::Of(GetEngine()).finishedGame) return false;
  const DayManager* days = DayManager::instance.Get();
  const ObjectiveManager* objectives = ObjectiveManager::instance.Get();
  const HUDController* hud = HUDController::instance.Get();
  if (!days || !objectives || !hud) return false;
  // farmGateOpened is set by PigmanAwakener and marks the start of the chase; the day has to be
  // one that has a setup, 1 to 9.
  if (days->currentDay < 1 || days->currentDay > 9 || objectives->farmGateOpened || hud->pauseMenuOpen) return false;
  // A timed sequence cannot be written down: wait until none runs.
  const host::ScenePaths& paths = GetEngine().CurrentScenePaths();
  // One running routine on a component of any listed object is enough to put the save off to a
  // later frame.
  for (const host::ScenePaths::Entry& entry : paths.Entries())
    if (const host::SceneObject* object = paths.Find(entry.path))
      for (const auto& component : object->Components())
        if (component->IsAnyRoutineRunning()) return false;
  return true;
}

void GameSave::Save() {
  host::Engine& engine = GetEngine();
  if (!engine.Catalog()) return;
  std::vector<std::string> problems;
  nlohmann::json scene;
  try {
    const host::LoadedScene baseline =
        host::SceneLoader(*engine.Catalog(), engine.Assets(), engine.Layers(), engine.Templates()).Load(kGameScene);
    scene = host::SceneState::Capture(engine, baseline, problems);
  } catch (const std::exception& error) {
    engine.LogError(std::string("cannot save the game: ") + error.what());
    return;
  }
  // Problems found during the capture are only warnings; the state is written all the same.
  for (const std::string& problem : problems) engine.LogWarning("saved game: " + problem);
  const int day = DayManager::instance->currentDay;
  // Taken from the live scene, so that Restore can compute it again and compare.
  const std::string digest = host::SceneState::Digest(engine);
  const nlohmann::json state = {
      {"day", day}, {"random", engine.GetRandom().State()}, {"digest", digest}, {"scene", std::move(scene)}};
  if (File(engine).Write(state)) engine.Emit("save", {{"action", "saved"}, {"day", day}, {"digest", digest}});
}

void GameSave::Restore(const nlohmann::json& state) {
  host::Engine& engine = GetEngine();
  std::string problem;
  try {
    if (!engine.Catalog()) throw std::runtime_error("no scene catalog");
    if (!state.contains("scene") || !state.contains("random") || !state["random"].is_string())
      throw std::runtime_error("\"scene\" or \"random\" is missing");
    const host::LoadedScene baseline =
        host::SceneLoader(*engine.Catalog(), engine.Assets(), engine.Layers(), engine.Templates()).Load(kGameScene);
    // Changes the live scene before "random" has been checked in full. A failure after this point
    // is still sound to handle below, because the main menu replaces the scene.
    host::SceneState::Apply(engine, baseline, state["scene"]);
    // Tries the generator state on a spare generator, so a bad string is found while the save can
    // still be set aside; the engine's own generator is set at the very end.
    host::Random probe;
    if (!probe.SetState(state["random"].get<std::string>()))
      throw std::runtime_error("\"random\" is not a generator state");
  } catch (const host::JsonReadError& error) {
    problem = std::string("scene.") + error.what();
  } catch (const std::exception& error) {
    problem = error.what();
  }
  if (!problem.empty()) {
    engine.LogError("cannot continue the saved game: " + problem);
    File(engine).SetAside(problem);
    engine.Emit("save", {{"action", "set aside"}, {"reason", problem}});
    if (GameState* run = engine.FindService<GameState>()) run->restoreFailed = true;
    engine.LoadScene("MainMenu");
    return;
  }
  const std::string digest = host::SceneState::Digest(engine);
  const int day = DayManager::instance->currentDay;
  engine.Emit("save", {{"action", "restored"}, {"day", day}, {"digest", digest}});
  // A differing digest is logged but does not stop the game from continuing.
  if (state.contains("digest") && state["digest"] != digest)
    engine.LogWarning("the continued game differs from the saved one (digest " + digest + ", saved " +
                      state["digest"].dump() + ")");
  // The day opens again as it opened: its transition screen, under the sky it began with.
  HUDController::instance->TransitionScreen();
  // Day 9 begins at night in SetupDay9. On days 1 to 8 the sky depends on the objectives: night if
  // the day's are done, otherwise day.
  if (day == 9 || ObjectiveManager::instance->DayObjectivesDone())
    TimeManager::instance->TransitionToNight();
  else
    TimeManager::instance->TransitionToDay();
  // Comes last, so random numbers drawn while restoring do not shift the saved sequence.
  engine.GetRandom().SetState(state["random"].get<std::string>());
}

// The high execution order makes OnStart here run after DayManager::OnStart, which must still find
// the pending state; otherwise it would run SetupDay1 on a continued game.
HOST_REGISTER(GameSave) {
  type.Base<host::Component>()
      .ExecutionOrder(10000)
      .StaticField("instance", &GameSave::instance)
      .Method("RequestSave", &GameSave::RequestSave);
}
