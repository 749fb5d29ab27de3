#pragma once

#include <functional>

#include "app/CommandLine.h"
#include "app/ContentLocator.h"
#include "host/audio/AudioService.h"
#include "host/platform/UserDirectories.h"

namespace host {
class SettingsStore;
}

namespace app {

struct GameWiring;

// Wires the log, the event stream, the settings store and the engine for one run of the game.
class Application {
 public:
  // Runs what the options ask for; returns the process exit code.
  int Run(const Options& options);

 private:
  // --check-content: checks the content folder, prints each problem; 0 when there is none.
  int CheckContent();
  int RunHeadless(const Options& options);
  int RunWindow(const Options& options);
  // Makes and wires every service, runs `beforeLoad`, loads the first scene, then runs `loop` and
  // saves the settings. Headless and window runs share it, so both wire the game the same way.
  int RunGame(const Options& options, host::AudioOutput output, const std::function<void(GameWiring&)>& beforeLoad,
              const std::function<int(GameWiring&)>& loop);

  // The language of the run: --language, else the setting, else Chinese; English (not saved) when
  // the font cannot draw Chinese, said once in the log and on the main menu.
  static void ChooseLanguage(const Options& options, const host::SettingsStore& settings, GameWiring& wiring);

  ContentLocation content_;
  host::UserDirectories userDirectories_;
};

}  // namespace app
