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
#include "app/GameServices.h"
#include "app/autoplay/Autoplay.h"
#include "app/WindowRunner.h"
#include "host/Engine.h"
#include "host/SceneCatalog.h"
#include "host/input/InputServices.h"
#include "host/platform/EventStream.h"
#include "host/platform/LogFile.h"
#include "host/platform/Logger.h"
#include "host/platform/SettingsStore.h"

namespace app {

namespace {

volatile std::sig_atomic_t interrupted = 0;

// Settings key (int, 0 or 1) for head-related sound; the options screen writes it.
constexpr const char* kHrtfSetting = "Hrtf";

void OnSignal(int) { interrupted = 1; }

bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A driver named explicitly (SDL_VIDEODRIVER=offscreen draws through EGL without any server).
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return (x11 && *x11) || (wayland && *wayland) || (driver && *driver);
}

}  // namespace

int Application::Run(const Options& options) {
  // The content is found before anything opens, so a missing folder is the only thing said.
  try {
    content_ = ContentLocator::Find(ContentSearch::FromProcess(options.contentDir));
  } catch (const ContentNotFound& error) {
    std::cerr << "pigfarm: " << error.what() << "\n";
    return 1;
  }
  if (options.checkContent) return CheckContent();
  userDirectories_ = options.dataDir ? host::UserDirectories::InOneFolder(*options.dataDir)
                                     : host::UserDirectories::FromEnvironment();
  // Progress notes and plain lines stay in the event stream unless asked for.
  host::Logger::Global().SetEchoFilter(options.verbose ? host::EchoFilter::All : host::EchoFilter::Diagnostics);
  host::Logger& log = host::Logger::Global();
  host::LogFile logFile(log, userDirectories_.LastRunLog());
  if (!logFile.IsOpen()) log.Warning("no log file: " + logFile.Problem());
  // Said before any event stream is attached: the stream stays the same wherever the game is installed.
  log.Info("content from " + content_.dir.string() + " (" + content_.source + ")");
  if (options.headless) return RunHeadless(options);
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
    const double step = options.step;
    // --seconds counts whole frames of the fixed step; the tolerance absorbs rounding of S / step.
    std::optional<long long> lastFrame = options.frames;
    if (options.seconds) {
      auto frames = static_cast<long long>(std::ceil(*options.seconds / step - 1e-6));
      lastFrame = lastFrame ? std::min(*lastFrame, frames) : frames;
    }
    while (!engine.QuitRequested()) {
      if (lastFrame && static_cast<long long>(engine.Time().FrameCount()) >= *lastFrame) break;
      if (wiring.interrupted()) {
        engine.Quit("interrupted");
        break;
      }
      engine.Step(static_cast<float>(step));
    }
    if (!engine.QuitRequested()) engine.Quit(options.frames || options.seconds ? "time up" : "ended");
    return 0;
  });
}

int Application::RunWindow(const Options& options) {
  WindowRunner runner(options);
  try {
    runner.Open(host::Logger::Global(), content_.dir, content_.generatedDir);
  } catch (const std::exception& error) {
    // Logged, so that the last run's log says why the window did not open.
    host::Logger::Global().Error(error.what());
    std::cerr << "(pigfarm --headless runs without a window)\n";
    return 1;
  }
  try {
    return RunGame(options, host::AudioOutput::DefaultDevice, [&](GameWiring& wiring) { runner.Prepare(wiring); },
                   [&](GameWiring& wiring) { return runner.Run(wiring); });
  } catch (const std::exception& error) {
    host::Logger::Global().Error(error.what());
    return 1;
  }
}

int Application::RunGame(const Options& options, host::AudioOutput output,
                         const std::function<void(GameWiring&)>& beforeLoad,
                         const std::function<int(GameWiring&)>& loop) {
  host::Logger& log = host::Logger::Global();
  host::EventStream events;
  try {
    if (options.events) events.Open(*options.events);
  } catch (const std::exception& error) {
    std::cerr << "pigfarm: " << error.what() << "\n";
    return 1;
  }
  log.AttachEvents(&events);
  struct Detach {
    host::Logger& log;
    ~Detach() { log.AttachEvents(nullptr); }
  } detach{log};

  host::SettingsStore settings(userDirectories_.config, log, &events);

  // Services are made before the engine and outlive it: its last hooks may still reach them.
  const std::string contentRoot = content_.dir.string();
  // Head-related sound for headphones: the command line, else the stored setting, else off.
  const bool hrtf = options.hrtf.value_or(settings.GetInt(kHrtfSetting).value_or(0) != 0);
  GameServices services(log, settings,
                        {.contentDir = content_.dir, .audio = output, .audioOptions = {.hrtf = hrtf},
                         .recordAddresses = options.headless, .generatedContentDir = content_.generatedDir});
  if (options.touch) services.input.Devices().SetActiveDevice(host::ActiveInput::Touch);
  if (options.script) {
    try {
      services.input.FeedScript(host::InputScript::LoadFile(*options.script));
    } catch (const std::exception& error) {
      std::cerr << "pigfarm: " << error.what() << "\n";
      return 1;
    }
  }
  host::Engine engine(log, &events);
  try {
    services.Attach(engine);
  } catch (const std::exception& error) {
    log.Error(error.what());
    return 1;
  }
  // The game saves a setting where it changes it; this catches any change left unsaved, at most once a
  // second of real time, and the last save comes on quit.
  double lastSave = 0.0;
  engine.AddPhaseHandler(host::FramePhase::EndOfFrame, [&] {
    double now = engine.Time().UnscaledTimeExact();
    if (settings.Dirty() && now - lastSave >= 1.0) {
      settings.Save();
      lastSave = now;
    }
  });
  if (options.seed) engine.GetRandom().Seed(*options.seed);
  std::unique_ptr<autoplay::Autoplay> bot;
  if (options.autoplay)
    bot = std::make_unique<autoplay::Autoplay>(
        *options.autoplay, autoplay::AutoplayWiring{engine, services.input.Devices(), services.ui, &settings, &events,
                                                    options.autoplayStopDay});
  GameWiring wiring{log,     engine,
                    services.input.Devices(), services.ui,
                    services.renderScene,     services.renderSettings,
                    services.focus,           services.cursor,
                    userDirectories_.Screenshots(), [] { return interrupted != 0; },
                    &settings};
  if (beforeLoad) beforeLoad(wiring);
  try {
    services.StartTranslation(engine);
    std::string scene = options.scene ? *options.scene : engine.Catalog()->NameAt(0).value_or("");
    if (scene.empty()) throw host::SceneLoadError(contentRoot + "/scenes/build.json lists no scene; pass --scene");
    engine.LoadSceneNow(scene);
  } catch (const std::exception& error) {
    log.Error(error.what());
    return 1;
  }

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  int code = loop(wiring);
  settings.Save();
  if (bot && code == 0) code = bot->ExitCode();
  return code;
}

}  // namespace app
