#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "app/ContentLocator.h"
#include "app/GameServices.h"
#include "app/WindowRunner.h"
#include "host/Engine.h"
#include "host/audio/AudioService.h"
#include "host/platform/EventStream.h"
#include "host/platform/SettingsStore.h"
#include "host/platform/UserDirectories.h"

namespace app {

namespace autoplay {
class Autoplay;
}

// One run of the game: the event stream, the settings store, the services and the engine, wired the same
// way for headless and window runs. Start makes them and loads the first scene; the caller's frame loop
// drives Wiring(); Finish saves the settings and gives the exit code. Held on the heap, so a frame loop
// paced by the browser (one callback per frame) can drive it after the starting call has returned.
class GameRun {
 public:
  GameRun(const Options& options, const ContentLocation& content, const host::UserDirectories& directories);
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;
  ~GameRun();

  // Makes and wires every service, runs `beforeLoad`, loads the first scene. 0 when the game is ready
  // to run, else the process exit code (the reason is logged or printed).
  int Start(host::AudioOutput output, const std::function<void(GameWiring&)>& beforeLoad);
  GameWiring& Wiring() { return *wiring_; }
  // Saves the settings; the exit code of a run whose frame loop ended with `loopCode`.
  int Finish(int loopCode);

 private:
  const Options options_;
  const ContentLocation& content_;
  const host::UserDirectories& directories_;
  host::EventStream events_;
  bool eventsAttached_ = false;
  std::optional<host::SettingsStore> settings_;
  // Services are made before the engine and outlive it: its last hooks may still reach them.
  std::optional<GameServices> services_;
  std::optional<host::Engine> engine_;
  std::unique_ptr<autoplay::Autoplay> bot_;
  std::optional<GameWiring> wiring_;
  double lastSave_ = 0.0;
};

}  // namespace app
