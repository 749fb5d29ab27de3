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
#include "app/ReplayRecorder.h"
#include "app/ReplayWriter.h"
#include "app/autoplay/ScratchFolder.h"
#include "app/GameServices.h"
#include "app/autoplay/Autoplay.h"
#include "app/WindowRunner.h"
#include "translation/GameLanguage.h"
#include "game/flow/GameSettings.h"
#include "host/Engine.h"
#include "host/SceneCatalog.h"
#include "host/input/InputServices.h"
#include "host/platform/EventStream.h"
#include "host/platform/LogFile.h"
#include "host/platform/Logger.h"
#include "host/platform/SettingsStore.h"
#include "host/ui/draw/FontCoverage.h"

namespace app {

namespace {

volatile std::sig_atomic_t interrupted = 0;

// Characters of the Chinese texts: a font that lacks them would draw "?" in their place.
constexpr const char* kChineseSample = "第天吃早餐给猪们喂食暂停继续选项语言中文";

void OnSignal(int) { interrupted = 1; }

bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A driver named explicitly (SDL_VIDEODRIVER=offscreen draws through EGL without any server).
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return (x11 && *x11) || (wayland && *wayland) || (driver && *driver);
}

}  // namespace

int Application::Run(const Options& given) {
  Options options = given;
  // The content is found before anything opens, so a missing folder is the only thing said.
  try {
    content_ = ContentLocator::Find(ContentSearch::FromProcess(options.contentDir));
  } catch (const ContentNotFound& error) {
    std::cerr << "pigfarm: " << error.what() << "\n";
    return 1;
  }
  if (options.checkContent) return CheckContent();
  // A playback runs the recorded session's set-up in a throw-away folder: the player's own settings,
  // log and replays stay as they are.
  std::optional<ReplayPlayer> player;
  std::optional<autoplay::ScratchFolder> scratch;
  if (options.replay) {
    try {
      player.emplace(replay::ReplayFile::Read(*options.replay));
      ReplayHeader::Check(player->Replay().header, content_, *options.replay);
      scratch.emplace();
      ReplayHeader::WriteSettings(player->Replay().header, scratch->Path());
    } catch (const std::exception& error) {
      std::cerr << "pigfarm: " << error.what() << "\n";
      return 1;
    }
    ReplayHeader::ApplyTo(player->Replay().header, options);
    options.dataDir = scratch->Path().string();
    player_ = &*player;
  }
  userDirectories_ = options.dataDir ? host::UserDirectories::InOneFolder(*options.dataDir)
                                     : host::UserDirectories::FromEnvironment();
  if (crashReports_) {
    if (!options.replay)
      if (std::optional<std::string> notice = CrashReport::TakeNotice(userDirectories_.state))
        std::cerr << "pigfarm: " << *notice << "\n";
    CrashReport::Install(userDirectories_.state, userDirectories_.LastRunLog(), ReplayFolder::StampNow());
  }
  // Progress notes and plain lines stay in the event stream unless asked for.
  log_.SetEchoFilter(options.verbose ? host::EchoFilter::All : host::EchoFilter::Diagnostics);
  host::Logger& log = log_;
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

std::optional<std::filesystem::path> Application::RecordPath(const Options& options) const {
  if (options.replay) return std::nullopt;
  if (options.record) return std::filesystem::path(*options.record);
  // Window sessions keep theirs; a bot's run repeats from its options.
  if (options.headless || options.autoplay) return std::nullopt;
  return ReplayFolder(userDirectories_.Replays()).NewSession(ReplayFolder::StampNow());
}

int Application::RunHeadless(const Options& options) {
  return RunGame(options, host::AudioOutput::None, {}, [&](GameWiring& wiring) {
    host::Engine& engine = wiring.engine;
    if (player_) {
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
      auto frames = static_cast<long long>(std::ceil(*options.seconds / step - 1e-6));
      lastFrame = lastFrame ? std::min(*lastFrame, frames) : frames;
    }
    while (!engine.QuitRequested()) {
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
  WindowRunner runner(options);
  try {
    runner.Open(log_, content_.dir, content_.generatedDir);
  } catch (const std::exception& error) {
    // Logged, so that the last run's log says why the window did not open.
    log_.Error(error.what());
    std::cerr << "(pigfarm --headless runs without a window)\n";
    return 1;
  }
  try {
    return RunGame(options, host::AudioOutput::DefaultDevice, [&](GameWiring& wiring) { runner.Prepare(wiring); },
                   [&](GameWiring& wiring) { return runner.Run(wiring); });
  } catch (const std::exception& error) {
    log_.Error(error.what());
    return 1;
  }
}

int Application::RunGame(const Options& options, host::AudioOutput output,
                         const std::function<void(GameWiring&)>& beforeLoad,
                         const std::function<int(GameWiring&)>& loop) {
  host::Logger& log = log_;
  host::EventStream events;
  try {
    if (options.events) events.Open(*options.events);
  } catch (const std::exception& error) {
    std::cerr << "pigfarm: " << error.what() << "\n";
    return 1;
  }
  struct Detach {
    host::Logger& log;
    ~Detach() { log.AttachEvents(nullptr); }
  } detach{log};

  host::SettingsStore settings(userDirectories_.config, log, &events);
  GameSettings::Validate(settings, log);

  // Services are made before the engine and outlive it: its last hooks may still reach them.
  const std::string contentRoot = content_.dir.string();
  // Head-related sound for headphones: the command line, else the stored setting, else off.
  const bool hrtf = options.hrtf.value_or(GameSettings::GetBool(settings, GameSettings::Hrtf));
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
  // Made before the engine and kept until it is gone: their frame handlers stay registered with it.
  std::unique_ptr<ReplayWriter> replayWriter;
  std::unique_ptr<ReplayRecorder> recorder;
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
  if (const std::optional<CrashReport::TestFault> fault = CrashReport::TestFaultFromEnvironment())
    engine.AddPhaseHandler(host::FramePhase::EndOfFrame, [&engine, fault = *fault]() {
      // Outside any handler that would catch it: an exception here is an uncaught one.
      if (static_cast<long long>(engine.Time().FrameCount()) == fault.frame) [&]() noexcept { CrashReport::Strike(fault); }();
    });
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
  wiring.player = player_;
  if (beforeLoad) beforeLoad(wiring);
  ChooseLanguage(options, settings, wiring);
  // From here on the session is the same wherever it runs. What was logged before this point tells of
  // the machine (sound device, drawing quality) and stays out of the event stream, which a replay's
  // playback repeats byte for byte.
  log.AttachEvents(&events);
  if (player_) {
    const nlohmann::json& header = player_->Replay().header;
    const glm::vec2 view = ReplayHeader::ViewSize(header);
    services.input.Devices().SetViewSize(view);
    services.ui.SetScreenSize(view);
    // A window gives the UI the view's size after each frame; so does a headless playback of one.
    if (options.headless && ReplayHeader::RecordedInWindow(header))
      engine.AddPhaseHandler(host::FramePhase::EndOfFrame,
                             [&services] { services.ui.SetScreenSize(services.input.Devices().ViewSize()); });
    player_->Attach(engine, services.input.Devices(), services.focus, events);
    player_->SetProgress([](int percent) { std::cerr << "pigfarm: replay " << percent << "%\n"; });
  } else {
    try {
      if (std::optional<std::filesystem::path> path = RecordPath(options)) {
        replayWriter = std::make_unique<ReplayWriter>(
            *path, ReplayHeader::Make(options, content_, settings, services.input.Devices().ViewSize()));
        recorder = std::make_unique<ReplayRecorder>(*replayWriter, engine, services.input.Devices(), services.focus,
                                                    events);
        CrashReport::SetReplay(replayWriter.get());
        wiring.recorder = recorder.get();
      }
    } catch (const std::exception& error) {
      // An explicit --record must work; the kept window replays are a convenience.
      if (options.record) {
        std::cerr << "pigfarm: " << error.what() << "\n";
        return 1;
      }
      log.Warning(std::string("no replay of this session: ") + error.what());
    }
  }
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
  if (recorder) {
    recorder->Finish(wiring.closingQuit);
    CrashReport::SetReplay(nullptr);
  }
  // A screenshot of a playback stops where the picture is: there is no verdict on the rest.
  if (player_ && !options.screenshot) {
    std::string verdict;
    const int playback = player_->Finish(engine, verdict);
    std::cerr << "pigfarm: " << verdict << "\n";
    if (code == 0) code = playback;
  }
  settings.Save();
  if (bot && code == 0) code = bot->ExitCode();
  return code;
}

void Application::ChooseLanguage(const Options& options, const host::SettingsStore& settings, GameWiring& wiring) {
  const std::string code = options.language.value_or(GameSettings::GetString(settings, GameSettings::Language));
  const GameLanguage::Id wanted = GameLanguage::FromCode(code).value_or(GameLanguage::Id::Chinese);
  GameLanguage::SetFontProblem("");
  GameLanguage::Set(wanted);
  if (wanted != GameLanguage::Id::Chinese) return;
  // A window checks the font it draws with; a headless run only a font file the settings name.
  std::string problem;
  bool draws = true;
  if (wiring.fontDraws) {
    draws = wiring.fontDraws(kChineseSample);
    if (!draws) problem = "the UI font has no Chinese glyphs";
  } else if (auto file = settings.GetString(GameSettings::FontFile); file && !file->empty()) {
    draws = host::FontCoverage::Covers(
        host::FontFile{*file, GameSettings::GetInt(settings, GameSettings::FontFace)}, kChineseSample, &problem);
  }
  if (draws) return;
  wiring.log.Warning("no font with Chinese glyphs (" + problem +
                     "): the game is in English for this run; install fonts-wqy-microhei or set FontFile");
  GameLanguage::Set(GameLanguage::Id::English);
  GameLanguage::SetFontProblem("No font with Chinese characters was found, so the game is in English. "
                               "Install the package fonts-wqy-microhei to play in Chinese.");
}

}  // namespace app
