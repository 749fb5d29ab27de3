/*
 * Carries one run from parsed options to an exit code. Run finds the content, then either checks
 * it or prepares the data folders, crash reports and log before handing over to a headless or a
 * window run. Both of these build a GameRun, start it, step frames and finish it. A replay changes
 * the set-up first, by copying the recorded settings into a scratch folder and supplying the frame
 * times. The content, log and folders are members shared by all these steps.
 */
#include "app/Application.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>

#include "app/ContentChecker.h"
#include "app/CrashReport.h"
#include "app/ReplayFolder.h"
#include "app/ReplayHeader.h"
#include "app/ReplayPlayer.h"
#include "app/GameRun.h"
#include "app/WindowRunner.h"
#include "app/autoplay/ScratchFolder.h"
#include "host/Engine.h"
#include "host/platform/FrameLoop.h"
#include "host/platform/LogFile.h"
#include "host/platform/Logger.h"

namespace app {

namespace {

// Tells whether a window is worth trying. A variable that is set but empty counts as absent, so
// DISPLAY="" alone gives false.
bool HasDisplay() {
#if defined(__EMSCRIPTEN__)
  return true;  // the page's canvas
#endif
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A driver named explicitly (SDL_VIDEODRIVER=offscreen draws through EGL without any server).
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return (x11 && *x11) || (wayland && *wayland) || (driver && *driver);
}

}  // namespace

Application::Application() = default;

Application::~Application() = default;

int Application::Run(const Options& given) {
  // A copy, because a replay's header and scratch folder overwrite parts of it below.
  Options options = given;
  // Drops what an earlier Run on the same object may have left, so a normal run is not taken for a
  // playback.
  player_.reset();
  scratch_.reset();
  // The content is found before anything opens, so a missing folder is the only thing said.
  try {
    content_ = ContentLocator::Find(ContentSearch::FromProcess(options.contentDir));
  } catch (const ContentNotFound& error) {
    std::cerr << "pigfarm: " << error.what() << "\n";
    return 1;
  }
  // Leaves before any data folder, crash report or log file is set up.
  if (options.checkContent) return CheckContent();
  // A playback runs the recorded session's set-up in a throw-away folder: the player's own settings,
  // log and replays stay as they are.
  if (options.replay) {
    try {
      player_ = std::make_unique<ReplayPlayer>(replay::ReplayFile::Read(*options.replay));
      // The header is checked against the content before the scratch folder is made; a failure in
      // any of these steps ends the run with code 1.
      ReplayHeader::Check(player_->Replay().header, content_, *options.replay);
      scratch_ = std::make_unique<autoplay::ScratchFolder>();
      ReplayHeader::WriteSettings(player_->Replay().header, scratch_->Path());
    } catch (const std::exception& error) {
      std::cerr << "pigfarm: " << error.what() << "\n";
      return 1;
    }
    ReplayHeader::ApplyTo(player_->Replay().header, options);
    // Set after ApplyTo, so the scratch folder is the data folder whatever the header put into the
    // options.
    options.dataDir = scratch_->Path().string();
  }
  userDirectories_ =
      options.dataDir ? host::UserDirectories::InOneFolder(*options.dataDir) : host::UserDirectories::FromEnvironment();
  // An earlier crash's notice is taken before the new handlers are installed. A playback skips the
  // notice, as its state folder is the new scratch one.
  if (crashReports_) {
    if (!options.replay)
      if (std::optional<std::string> notice = CrashReport::TakeNotice(userDirectories_.state))
        std::cerr << "pigfarm: " << *notice << "\n";
    CrashReport::Install(userDirectories_.state, userDirectories_.LastRunLog(), ReplayFolder::StampNow());
  }
  // Progress notes and plain lines stay in the event stream unless asked for.
  log_.SetEchoFilter(options.verbose ? host::EchoFilter::All : host::EchoFilter::Diagnostics);
  host::Logger& log = log_;
  // Made before the first log lines below, so that the file can receive them.
  logFile_ = std::make_unique<host::LogFile>(log, userDirectories_.LastRunLog());
  if (!logFile_->IsOpen()) log.Warning("no log file: " + logFile_->Problem());
  // Said before any event stream is attached: the stream stays the same wherever the game is installed.
  log.Info("content from " + content_.dir.string() + " (" + content_.source + ")");
  if (options.headless) return RunHeadless(options);
  // Asked only for window runs, since a headless one needs no display; exit code 2 sets this case
  // apart from other failures.
  if (!HasDisplay()) {
    std::cerr << "pigfarm: no display found. To run without a window:\n"
                 "  pigfarm --headless --seconds 10 --events -\n"
                 "(see pigfarm --help)\n";
    return 2;
  }
  return RunWindow(options);
}

int Application::CheckContent() {
  std::cout << "pigfarm: checking the content in " << content_.dir.string() << "\n";
  std::vector<ContentProblem> problems;
  try {
    problems = ContentChecker(content_).Run();
  } catch (const std::exception& error) {
    // A check that could not finish gives the same code 1 as one that found problems; only the
    // text differs.
    std::cerr << "pigfarm: the content check stopped: " << error.what() << "\n";
    return 1;
  }
  for (const ContentProblem& problem : problems) std::cout << problem.ToString() << "\n";
  if (problems.empty()) {
    std::cout << "pigfarm: no problems found\n";
    return 0;
  }
  std::cout << "pigfarm: " << problems.size() << (problems.size() == 1 ? " problem" : " problems") << " found\n";
  return 1;
}

int Application::RunHeadless(const Options& options) {
  return RunGame(options, host::AudioOutput::None, {}, [&](GameWiring& wiring) {
    host::Engine& engine = wiring.engine;
    if (player_) {
      // The replay decides both the length of the run and each frame's time, so --step is not used
      // here.
      while (player_->Running() && !engine.QuitRequested()) {
        if (wiring.interrupted()) {
          engine.Quit("interrupted");
          break;
        }
        engine.Step(player_->NextDelta());
      }
      return 0;
    }
    const double step = options.step;
    // --seconds counts whole frames of the fixed step; the tolerance absorbs rounding of S / step.
    std::optional<long long> lastFrame = options.frames;
    if (options.seconds) {
      // Rounds up to whole frames: 0.5 seconds at a step of 0.2 is 2.5, so 3 frames. If 10 seconds
      // at 1/60 comes out a hair above 600, taking off the tolerance keeps it at 600 instead of
      // 601.
      auto frames = static_cast<long long>(std::ceil(*options.seconds / step - 1e-6));
      // With both limits given the earlier one wins: --frames 100 and 600 frames' worth of seconds
      // stop at 100.
      lastFrame = lastFrame ? std::min(*lastFrame, frames) : frames;
    }
    while (!engine.QuitRequested()) {
      // Tested before the step, so a limit of 0 runs no frame at all.
      if (lastFrame && static_cast<long long>(engine.Time().FrameCount()) >= *lastFrame) break;
      if (wiring.interrupted()) {
        wiring.QuitBetweenFrames("interrupted");
        break;
      }
      engine.Step(static_cast<float>(step));
    }
    wiring.QuitBetweenFrames(options.frames || options.seconds ? "time up" : "ended");
    return 0;
  });
}

int Application::RunWindow(const Options& options) {
  // Opened before the game is built, so a window that fails to open costs no game set-up.
  runner_ = std::make_unique<WindowRunner>(options);
  try {
    runner_->Open(log_, content_.dir, content_.generatedDir);
  } catch (const std::exception& error) {
    // Logged, so that the last run's log says why the window did not open.
    log_.Error(error.what());
    std::cerr << "(pigfarm --headless runs without a window)\n";
    runner_.reset();
    return 1;
  }
  // The game goes before the window on each exit path here. The lambda is copied into the frame
  // callback, which in the browser outlives this call.
  auto failed = [this](const std::exception& error) {
    log_.Error(error.what());
    run_.reset();
    runner_.reset();
    return 1;
  };
  try {
    run_ = std::make_unique<GameRun>(GameRun::Setup{options, content_, userDirectories_, log_, player_.get()});
    // Prepare is handed in as the hook that runs before the first scene loads, while Begin comes
    // after a successful start.
    if (const int code =
            run_->Start(host::AudioOutput::DefaultDevice, [this](GameWiring& wiring) { runner_->Prepare(wiring); });
        code != 0) {
      run_.reset();
      runner_.reset();
      return code;
    }
    runner_->Begin(run_->Wiring());
  } catch (const std::exception& error) {
    return failed(error);
  }
  // Natively a plain loop; in the browser one callback per animation frame, after this call returned.
  return host::RunFrames(
      [this, failed] {
        // On an exception failed() empties run_ and false ends the loop; the end callback below
        // then finds no run and returns 1.
        try {
          return runner_->Frame(run_->Wiring());
        } catch (const std::exception& error) {
          failed(error);
          return false;
        }
      },
      [this] {
        if (!run_) return 1;
        // Stays 1 if End or Finish throws, so a run that could not be closed properly is reported
        // as failed.
        int code = 1;
        try {
          code = run_->Finish(runner_->End(run_->Wiring()));
        } catch (const std::exception& error) {
          log_.Error(error.what());
        }
        run_.reset();
        runner_.reset();
        return code;
      });
}

// The blocking form, where the loop ends before the call returns. RunWindow does the same start
// and finish steps itself, because browser frames go on after it has returned.
int Application::RunGame(const Options& options, host::AudioOutput output,
                         const std::function<void(GameWiring&)>& beforeLoad,
                         const std::function<int(GameWiring&)>& loop) {
  run_ = std::make_unique<GameRun>(GameRun::Setup{options, content_, userDirectories_, log_, player_.get()});
  if (const int code = run_->Start(output, beforeLoad); code != 0) {
    run_.reset();
    return code;
  }
  // Finish gets the loop's code and has the last word on the exit code.
  const int code = run_->Finish(loop(run_->Wiring()));
  run_.reset();
  return code;
}

}  // namespace app
