#pragma once

namespace host {
class SettingsStore;
}

// What the main menu knows of earlier play. The two flags live until the application quits;
// hasKnowledge (an ending was reached) is kept in the settings store under "HasKnowledge".
class GameState {
 public:
  GameState() = delete;

  static inline bool finishedGame = false;
  static inline bool showedKnowledgeMessage = false;

  // True when the stored int is 1 (a missing key reads as 0).
  static bool hasKnowledge(const host::SettingsStore& settings);
  // Stores 1 or 0 and saves the store.
  static void hasKnowledge(host::SettingsStore& settings, bool value);

  static constexpr const char* KnowledgeKey = "HasKnowledge";
};
