#pragma once

#include "app/CommandLine.h"

namespace app {

// Wires the log, the event stream, the settings store and the engine for one run of the game.
class Application {
 public:
  // Runs what the options ask for; returns the process exit code.
  int Run(const Options& options);

 private:
  int RunHeadless(const Options& options);
};

}  // namespace app
