#include "app/GameRun.h"

#include <csignal>
#include <iostream>

#include "app/autoplay/Autoplay.h"
#include "host/SceneCatalog.h"
#include "host/input/InputServices.h"
#include "host/platform/Logger.h"
#include "translation/TranslatorManager.h"

namespace app {

namespace {

volatile std::sig_atomic_t interrupted = 0;

// Settings key (int, 0 or 1) for head-related sound; the options screen writes it.
constexpr const char* kHrtfSetting = "Hrtf";

void OnSignal(int) { interrupted = 1; }

}  // namespace

GameRun::GameRun(const Options& options, const ContentLocation& content, const host::UserDirectories& directories)
    : options_(options), content_(content), directories_(directories) {}

GameRun::~GameRun() {
  // The engine goes before the services it reaches, the wiring's references with them.
  wiring_.reset();
  bot_.reset();
  // The translation layer follows this engine's scene loads: it lets go before the engine goes, or the
  // next run's start would reach into this one's freed engine.
  if (engine_) TranslatorManager::Reset();
  engine_.reset();
  services_.reset();
  settings_.reset();
  if (eventsAttached_) host::Logger::Global().AttachEvents(nullptr);
}

int GameRun::Start(host::AudioOutput output, const std::function<void(GameWiring&)>& beforeLoad) {
  host::Logger& log = host::Logger::Global();
  try {
    if (options_.events) events_.Open(*options_.events);
  } catch (const std::exception& error) {
    std::cerr << "pigfarm: " << error.what() << "\n";
    return 1;
  }
  log.AttachEvents(&events_);
  eventsAttached_ = true;

  settings_.emplace(directories_.config, log, &events_);
  host::SettingsStore& settings = *settings_;

  const std::string contentRoot = content_.dir.string();
  // Head-related sound for headphones: the command line, else the stored setting, else off.
  const bool hrtf = options_.hrtf.value_or(settings.GetInt(kHrtfSetting).value_or(0) != 0);
  services_.emplace(log, settings,
                    GameServicesConfig{.contentDir = content_.dir, .audio = output, .audioOptions = {.hrtf = hrtf},
                                       .recordAddresses = options_.headless,
                                       .generatedContentDir = content_.generatedDir});
  GameServices& services = *services_;
  if (options_.touch) services.input.Devices().SetActiveDevice(host::ActiveInput::Touch);
  if (options_.script) {
    try {
      services.input.FeedScript(host::InputScript::LoadFile(*options_.script));
    } catch (const std::exception& error) {
      std::cerr << "pigfarm: " << error.what() << "\n";
      return 1;
    }
  }
  engine_.emplace(log, &events_);
  host::Engine& engine = *engine_;
  try {
    services.Attach(engine);
  } catch (const std::exception& error) {
    log.Error(error.what());
    return 1;
  }
  // The game saves a setting where it changes it; this catches any change left unsaved, at most once a
  // second of real time, and the last save comes on quit.
  engine.AddPhaseHandler(host::FramePhase::EndOfFrame, [this] {
    double now = engine_->Time().UnscaledTimeExact();
    if (settings_->Dirty() && now - lastSave_ >= 1.0) {
      settings_->Save();
      lastSave_ = now;
    }
  });
  if (options_.seed) engine.GetRandom().Seed(*options_.seed);
  if (options_.autoplay)
    bot_ = std::make_unique<autoplay::Autoplay>(
        *options_.autoplay, autoplay::AutoplayWiring{engine, services.input.Devices(), services.ui, &settings, &events_});
  wiring_.emplace(GameWiring{log,     engine,
                             services.input.Devices(), services.ui,
                             services.renderScene,     services.renderSettings,
                             services.focus,           services.cursor,
                             directories_.Screenshots(), [] { return interrupted != 0; },
                             &settings});
  if (beforeLoad) beforeLoad(*wiring_);
  try {
    services.StartTranslation(engine);
    std::string scene = options_.scene ? *options_.scene : engine.Catalog()->NameAt(0).value_or("");
    if (scene.empty()) throw host::SceneLoadError(contentRoot + "/scenes/build.json lists no scene; pass --scene");
    engine.LoadSceneNow(scene);
  } catch (const std::exception& error) {
    log.Error(error.what());
    return 1;
  }

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  return 0;
}

int GameRun::Finish(int loopCode) {
  settings_->Save();
  if (bot_ && loopCode == 0) return bot_->ExitCode();
  return loopCode;
}

}  // namespace app
