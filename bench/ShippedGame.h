#pragma once

#include <filesystem>

#include "app/GameServices.h"
#include "host/Engine.h"
#include "host/platform/Logger.h"
#include "host/platform/SettingsStore.h"
#include "translation/TranslatorManager.h"

namespace bench_support {

// The shipped game's services wired to an engine as a headless run wires them; scenes load from
// the shipped content.
struct ShippedGame {
  ShippedGame() : settings(SettingsDir(), log), services(log, settings, {.contentDir = PIGFARM_SOURCE_CONTENT_DIR}) {
    log.SetEcho(false);
    services.Attach(engine);
    services.StartTranslation(engine);
  }
  ~ShippedGame() { TranslatorManager::Reset(); }
  ShippedGame(const ShippedGame&) = delete;
  ShippedGame& operator=(const ShippedGame&) = delete;

  // Settings are never saved here; a folder that need not exist is enough.
  static std::filesystem::path SettingsDir() { return std::filesystem::temp_directory_path() / "pigfarm-bench-settings"; }

  host::Logger log;
  host::SettingsStore settings;
  app::GameServices services;
  host::Engine engine{log};
};

}  // namespace bench_support
