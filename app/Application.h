#pragma once

#include <functional>

#include "app/CommandLine.h"
#include "host/audio/AudioService.h"

namespace app {

struct GameWiring;

// Wires the log, the event stream, the settings store and the engine for one run of the game.
class Application {
 public:
  // Runs what the options ask for; returns the process exit code.
  int Run(const Options& options);

 private:
  int RunHeadless(const Options& options);
  int RunWindow(const Options& options);
  // Makes and wires every service, runs `beforeLoad`, loads the first scene, then runs `loop` and
  // saves the settings. Headless and window runs share it, so both wire the game the same way.
  int RunGame(const Options& options, host::AudioOutput output, const std::function<void(GameWiring&)>& beforeLoad,
              const std::function<int(GameWiring&)>& loop);
};

}  // namespace app
