#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "host/Component.h"
#include "host/Ref.h"

namespace host {
class Engine;
class SaveFile;
}  // namespace host

// Keeps the one saved game: saves the game scene when a day's transition screen has ended (once no
// timed sequence runs, never in the chase or an ending), and puts a saved state back into a freshly
// loaded game scene before its first frame. Runs after every other component of the scene.
class GameSave : public host::Component, public host::LateUpdates {
 public:
  static inline host::Ref<GameSave> instance;

  // True while the game scene is starting from a saved game: Continue chose one (the run's
  // GameState::pendingRestore) and the scene has a GameSave to put it back (its creation hook has run
  // before any first frame).
  static bool Restoring();
  // The save kept in the settings folder, for the content of the game scene.
  static host::SaveFile File(host::Engine& engine);
  // Removes the save (an ending, a new game).
  static void RemoveSave(host::Engine& engine);

  // A day's transition screen has ended: save at the first frame where nothing stands in the way.
  void RequestSave();

  void OnCreate() override;
  void OnStart() override;
  void OnLateUpdate() override;

 private:
  bool CanSaveNow() const;
  void Save();
  void Restore(const nlohmann::json& state);

  bool saveRequested_ = false;
};
