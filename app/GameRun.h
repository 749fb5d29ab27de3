#pragma once

#include <filesystem>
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
class ReplayPlayer;
class ReplayRecorder;
class ReplayWriter;

// One run of the game: the event stream, the settings store, the services, the engine and the replay,
// wired the same way for headless and window runs. Start makes them and loads the first scene; the
// caller's frame loop drives Wiring(); Finish closes the replay, saves the settings and gives the exit
// code. Held on the heap, so that a frame loop paced by the browser (one callback per frame) can drive
// it after the starting call has returned.
class GameRun {
 public:
  struct Setup {
    const Options& options;
    const ContentLocation& content;
    const host::UserDirectories& directories;
    host::Logger& log;
    ReplayPlayer* player = nullptr;  // a replay to play back
  };
  explicit GameRun(const Setup& setup);
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;
  ~GameRun();

  // Makes and wires every service, runs `beforeLoad`, loads the first scene. 0 when the game is ready
  // to run, else the process exit code (the reason is logged or printed).
  int Start(host::AudioOutput output, const std::function<void(GameWiring&)>& beforeLoad);
  GameWiring& Wiring() { return *wiring_; }
  // The exit code of a run whose frame loop ended with `loopCode`, after the replay's end and the
  // settings' last save.
  int Finish(int loopCode);

 private:
  // Where this run's replay goes: --record FILE, else for a window session the replay folder.
  std::optional<std::filesystem::path> RecordPath() const;
  // Plays back the replay, or starts recording one; false when an explicit --record cannot be written.
  bool StartReplay();
  // The language of the run: --language, else the setting, else Chinese; English (not saved) when
  // the font cannot draw Chinese, said once in the log and on the main menu.
  void ChooseLanguage();

  const Options options_;
  const ContentLocation& content_;
  const host::UserDirectories& directories_;
  host::Logger& log_;
  ReplayPlayer* player_;
  host::EventStream events_;
  bool started_ = false;
  std::optional<host::SettingsStore> settings_;
  // Services are made before the engine and outlive it: its last hooks may still reach them.
  std::optional<GameServices> services_;
  // Made before the engine and kept until it is gone: their frame handlers stay registered with it.
  std::unique_ptr<ReplayWriter> replayWriter_;
  std::unique_ptr<ReplayRecorder> recorder_;
  std::optional<host::Engine> engine_;
  std::unique_ptr<autoplay::Autoplay> bot_;
  std::optional<GameWiring> wiring_;
  double lastSave_ = 0.0;
};

}  // namespace app
