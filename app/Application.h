#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "app/ContentLocator.h"
#include "host/audio/AudioService.h"
#include "host/platform/Logger.h"
#include "host/platform/UserDirectories.h"

namespace host {
class LogFile;
}

namespace app {

namespace autoplay {
class ScratchFolder;
}
class GameRun;
class ReplayPlayer;
class WindowRunner;
struct GameWiring;

// Wires the log, the event stream, the settings store and the engine for one run of the game. What a run
// needs lives in the object, not on the stack, so that a browser's frame callbacks can drive it.
class Application {
 public:
  Application();
  ~Application();
  // Runs what the options ask for; returns the process exit code. In the browser a window run returns
  // at once and goes on frame by frame; its end leaves the program with the exit code.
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
  ContentLocation content_;
  std::unique_ptr<ReplayPlayer> player_;              // set while a replay plays back
  std::unique_ptr<autoplay::ScratchFolder> scratch_;  // the playback's own data folder
  bool crashReports_ = false;
  host::UserDirectories userDirectories_;
  std::unique_ptr<host::LogFile> logFile_;
  std::unique_ptr<WindowRunner> runner_;
  std::unique_ptr<GameRun> run_;
};

}  // namespace app
