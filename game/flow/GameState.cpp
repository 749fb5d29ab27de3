#include "game/flow/GameState.h"

#include "host/platform/SettingsStore.h"

bool GameState::hasKnowledge(const host::SettingsStore& settings) {
  return settings.GetInt(KnowledgeKey).value_or(0) == 1;
}

void GameState::hasKnowledge(host::SettingsStore& settings, bool value) {
  settings.SetInt(KnowledgeKey, value ? 1 : 0);
  settings.Save();
}
