#include "app/GameRun.h"

#include <csignal>
#include <iostream>

#include "app/CrashReport.h"
#include "app/ReplayFolder.h"
#include "app/ReplayHeader.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/ReplayWriter.h"
#include "app/autoplay/Autoplay.h"
#include "game/flow/GameSettings.h"
#include "host/SceneCatalog.h"
#include "host/input/InputServices.h"
#include "host/platform/Logger.h"
#include "host/ui/draw/FontCoverage.h"
#include "translation/GameLanguage.h"

namespace app {

namespace {

volatile std::sig_atomic_t interrupted = 0;

// Characters of the Chinese texts: a font that lacks them would draw "?" in their place.
constexpr const char* kChineseSample = "第天吃早餐给猪们喂食暂停继续选项语言中文";

void OnSignal(int) { interrupted = 1; }

}  // namespace

GameRun::GameRun(const Setup& setup)
    : options_(setup.options),
      content_(setup.content),
      directories_(setup.directories),
      log_(setup.log),
      player_(setup.player) {}

GameRun::~GameRun() {
  wiring_.reset();
  bot_.reset();
  engine_.reset();
  recorder_.reset();
  replayWriter_.reset();
  services_.reset();
  settings_.reset();
  if (started_) log_.AttachEvents(nullptr);
}

int GameRun::Start(host::AudioOutput output, const std::function<void(GameWiring&)>& beforeLoad) {
  host::Logger& log = log_;
  try {
    if (options_.events) events_.Open(*options_.events);
  } catch (const std::exception& error) {
    std::cerr << "pigfarm: " << error.what() << "\n";
    return 1;
  }
  started_ = true;

  host::SettingsStore& settings = settings_.emplace(directories_.config, log, &events_);
  GameSettings::Validate(settings, log);

  const std::string contentRoot = content_.dir.string();
  // Head-related sound for headphones: the command line, else the stored setting, else off.
  const bool hrtf = options_.hrtf.value_or(GameSettings::GetBool(settings, GameSettings::Hrtf));
  GameServices& services = services_.emplace(log, settings,
                                             GameServicesConfig{.contentDir = content_.dir,
                                                                .audio = output,
                                                                .audioOptions = {.hrtf = hrtf},
                                                                .recordAddresses = options_.headless,
                                                                .generatedContentDir = content_.generatedDir});
  if (options_.touch) services.input.Devices().SetActiveDevice(host::ActiveInput::Touch);
  if (options_.script) {
    try {
      services.input.FeedScript(host::InputScript::LoadFile(*options_.script));
    } catch (const std::exception& error) {
      std::cerr << "pigfarm: " << error.what() << "\n";
      return 1;
    }
  }
  host::Engine& engine = engine_.emplace(log, &events_);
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
  if (const std::optional<CrashReport::TestFault> fault = CrashReport::TestFaultFromEnvironment())
    engine.AddPhaseHandler(host::FramePhase::EndOfFrame, [&engine, fault = *fault]() {
      // Outside any handler that would catch it: an exception here is an uncaught one.
      if (static_cast<long long>(engine.Time().FrameCount()) == fault.frame)
        [&]() noexcept { CrashReport::Strike(fault); }();
    });
  if (options_.autoplay)
    bot_ = std::make_unique<autoplay::Autoplay>(
        *options_.autoplay, autoplay::AutoplayWiring{engine, services.input.Devices(), services.ui, &settings, &events_,
                                                     options_.autoplayStopDay});
  GameWiring& wiring = wiring_.emplace(GameWiring{
      log, engine, services.input.Devices(), services.ui, services.renderScene, services.renderSettings, services.focus,
      services.cursor, directories_.Screenshots(), [] { return interrupted != 0; }, &settings});
  wiring.player = player_;
  if (beforeLoad) beforeLoad(wiring);
  ChooseLanguage();
  // From here on the session is the same wherever it runs. What was logged before this point tells of
  // the machine (sound device, drawing quality) and stays out of the event stream, which a replay's
  // playback repeats byte for byte.
  log.AttachEvents(&events_);
  if (!StartReplay()) return 1;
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

bool GameRun::StartReplay() {
  GameServices& services = *services_;
  host::Engine& engine = *engine_;
  if (player_) {
    const nlohmann::json& header = player_->Replay().header;
    const glm::vec2 view = ReplayHeader::ViewSize(header);
    services.input.Devices().SetViewSize(view);
    services.ui.SetScreenSize(view);
    // A window gives the UI the view's size after each frame; so does a headless playback of one.
    if (options_.headless && ReplayHeader::RecordedInWindow(header))
      engine.AddPhaseHandler(host::FramePhase::EndOfFrame,
                             [&services] { services.ui.SetScreenSize(services.input.Devices().ViewSize()); });
    player_->Attach(engine, services.input.Devices(), services.focus, events_);
    player_->SetProgress([](int percent) { std::cerr << "pigfarm: replay " << percent << "%\n"; });
    return true;
  }
  try {
    if (std::optional<std::filesystem::path> path = RecordPath()) {
      replayWriter_ = std::make_unique<ReplayWriter>(
          *path, ReplayHeader::Make(options_, content_, *settings_, services.input.Devices().ViewSize()));
      recorder_ =
          std::make_unique<ReplayRecorder>(*replayWriter_, engine, services.input.Devices(), services.focus, events_);
      CrashReport::SetReplay(replayWriter_.get());
      wiring_->recorder = recorder_.get();
    }
  } catch (const std::exception& error) {
    // An explicit --record must work; the kept window replays are a convenience.
    if (options_.record) {
      std::cerr << "pigfarm: " << error.what() << "\n";
      return false;
    }
    log_.Warning(std::string("no replay of this session: ") + error.what());
  }
  return true;
}

int GameRun::Finish(int loopCode) {
  int code = loopCode;
  if (recorder_) {
    recorder_->Finish(wiring_->closingQuit);
    CrashReport::SetReplay(nullptr);
  }
  // A screenshot of a playback stops where the picture is: there is no verdict on the rest.
  if (player_ && !options_.screenshot) {
    std::string verdict;
    const int playback = player_->Finish(*engine_, verdict);
    std::cerr << "pigfarm: " << verdict << "\n";
    if (code == 0) code = playback;
  }
  settings_->Save();
  if (bot_ && code == 0) code = bot_->ExitCode();
  return code;
}

std::optional<std::filesystem::path> GameRun::RecordPath() const {
  if (options_.replay) return std::nullopt;
  if (options_.record) return std::filesystem::path(*options_.record);
  // Window sessions keep theirs; a bot's run repeats from its options.
  if (options_.headless || options_.autoplay) return std::nullopt;
#if defined(__EMSCRIPTEN__)
  return std::nullopt;  // the page's storage is the player's saved settings and game only
#endif
  return ReplayFolder(directories_.Replays()).NewSession(ReplayFolder::StampNow());
}

void GameRun::ChooseLanguage() {
  const host::SettingsStore& settings = *settings_;
  const std::string code = options_.language.value_or(GameSettings::GetString(settings, GameSettings::Language));
  const GameLanguage::Id wanted = GameLanguage::FromCode(code).value_or(GameLanguage::Id::Chinese);
  GameLanguage& language = services_->language;
  language.Set(wanted);
  if (wanted != GameLanguage::Id::Chinese) return;
  // A window checks the font it draws with; a headless run only a font file the settings name.
  std::string problem;
  bool draws = true;
  if (wiring_->fontDraws) {
    draws = wiring_->fontDraws(kChineseSample);
    if (!draws) problem = "the UI font has no Chinese glyphs";
  } else if (auto file = settings.GetString(GameSettings::FontFile); file && !file->empty()) {
    draws = host::FontCoverage::Covers(host::FontFile{*file, GameSettings::GetInt(settings, GameSettings::FontFace)},
                                       kChineseSample, &problem);
  }
  if (draws) return;
  log_.Warning("no font with Chinese glyphs (" + problem +
               "): the game is in English for this run; install fonts-wqy-microhei or set FontFile");
  language.Set(GameLanguage::Id::English);
  language.SetFontProblem(
      "No font with Chinese characters was found, so the game is in English. "
      "Install the package fonts-wqy-microhei to play in Chinese.");
}

}  // namespace app
