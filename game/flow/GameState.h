#pragma once

#include <optional>

#include <nlohmann/json.hpp>

namespace host {
class Engine;
class SettingsStore;
}  // namespace host

// What the run carries from scene to scene (loading a scene discards every other state of the game
// but the settings): what the main menu knows of earlier play, and the saved game Continue chose.
// One per engine, made fresh with it, so its flags start false when the application starts and live
// until it quits (app/GameServices owns the game's); reached through the engine. hasKnowledge (an
// ending was reached) is kept in the settings store under "HasKnowledge".
class GameState {
 public:
  // An end screen has been reached (both end sequences of the pig man).
  bool finishedGame = false;
  // The main menu has shown its knowledge message once.
  bool showedKnowledgeMessage = false;
  // The state Continue chose, applied when the game scene starts (GameSave); empty for a new game.
  std::optional<nlohmann::json> pendingRestore;
  // A saved game that read but could not be put back: the menu says so once.
  bool restoreFailed = false;

  // Joins `engine`: reachable as engine.FindService<GameState>().
  void Attach(host::Engine& engine);
  // The state of `engine`'s run: the attached one, else a fresh one (nothing finished, nothing to restore).
  static const GameState& Of(const host::Engine& engine);

  // True when the stored int is 1 (a missing key reads as 0).
  static bool hasKnowledge(const host::SettingsStore& settings);
  // Stores 1 or 0 and saves the store.
  static void hasKnowledge(host::SettingsStore& settings, bool value);

  static constexpr const char* KnowledgeKey = "HasKnowledge";
};
