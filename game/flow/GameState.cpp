/*
 * Publishes the run's state as an engine service and keeps one flag of it in the settings store.
 */
#include "game/flow/GameState.h"

#include "host/Engine.h"
#include "host/platform/SettingsStore.h"

void GameState::Attach(host::Engine& engine) { engine.AttachService<GameState>(this); }

const GameState& GameState::Of(const host::Engine& engine) {
  static const GameState fresh;
  const GameState* attached = engine.FindService<GameState>();
  return attached ? *attached : fresh;
}

bool GameState::hasKnowledge(const host::SettingsStore& settings) {
  // A stored int other than 1, such as 2, also reads as false.
  return settings.GetInt(KnowledgeKey).value_or(0) == 1;
}

void GameState::hasKnowledge(host::SettingsStore& settings, bool value) {
  settings.SetInt(KnowledgeKey, value ? 1 : 0);
  settings.Save();
}
