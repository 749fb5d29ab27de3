#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "app/CommandLine.h"
#include "app/ContentLocator.h"
#include "host/audio/AudioService.h"
#include "host/platform/Logger.h"
#include "host/platform/UserDirectories.h"

namespace host {
class SettingsStore;
}

namespace app {

struct GameWiring;
class ReplayPlayer;

// Wires the log, the event stream, the settings store and the engine for one run of the game.
class Application {
 public:
  // Runs what the options ask for; returns the process exit code.
  int Run(const Options& options);
  // The game's log: standard error, the last run's log file and the event stream.
  host::Logger& Log() { return log_; }
  // The program's own run also turns fatal signals and uncaught exceptions into crash reports (not
  // done for runs inside another program, such as the tests).
  Application& WithCrashReports() {
    crashReports_ = true;
    return *this;
  }

 private:
  // --check-content: checks the content folder, prints each problem; 0 when there is none.
  int CheckContent();
  int RunHeadless(const Options& options);
  int RunWindow(const Options& options);
  // Makes and wires every service, runs `beforeLoad`, loads the first scene, then runs `loop` and
  // saves the settings. Headless and window runs share it, so both wire the game the same way.
  int RunGame(const Options& options, host::AudioOutput output, const std::function<void(GameWiring&)>& beforeLoad,
              const std::function<int(GameWiring&)>& loop);

  host::Logger log_;
  // Where this run's replay goes: --record FILE, else for a window session the replay folder.
  std::optional<std::filesystem::path> RecordPath(const Options& options) const;
  // The language of the run: --language, else the setting, else Chinese; English (not saved) when
  // the font cannot draw Chinese, said once in the log and on the main menu.
  static void ChooseLanguage(const Options& options, const host::SettingsStore& settings, GameWiring& wiring);

  ContentLocation content_;
  ReplayPlayer* player_ = nullptr;  // set while a replay plays back
  bool crashReports_ = false;
  host::UserDirectories userDirectories_;
};

}  // namespace app
