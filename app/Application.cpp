#include "app/Application.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "host/AssetStore.h"
#include "host/Engine.h"
#include "host/SceneCatalog.h"
#include "host/navigation/NavigationService.h"
#include "host/physics/PhysicsWorld.h"
#include "host/render/RenderScene.h"
#include "host/render/RenderSettings.h"
#include "host/ui/UiSystem.h"
#include "host/audio/AudioService.h"
#include "host/input/InputServices.h"
#include "host/input/UiPointerFeed.h"
#include "host/platform/AddressOpener.h"
#include "host/platform/EventStream.h"
#include "host/platform/Logger.h"
#include "host/platform/ResourceFolder.h"
#include "host/platform/SettingsStore.h"
#include "translation/TranslatorManager.h"

namespace app {

namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnSignal(int) { interrupted = 1; }

bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

int Application::Run(const Options& options) {
  if (options.headless) return RunHeadless(options);
  if (!HasDisplay()) {
    std::cerr << "pigfarm: no display found. To run without a window:\n"
                 "  pigfarm --headless --seconds 10 --events -\n"
                 "(see pigfarm --help)\n";
    return 2;
  }
  std::cerr << "pigfarm: this build has no window yet; play it headless for now:\n"
               "  pigfarm --headless --seconds 10 --events -\n";
  return 2;
}

int Application::RunHeadless(const Options& options) {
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

  std::string dataDir = options.dataDir ? *options.dataDir : host::SettingsStore::DefaultDirectory().string();
  host::SettingsStore settings(dataDir, log, &events);

  host::AudioService audio(host::AudioOutput::None);  // headless: no sound device
  host::InputServices input(log);
  if (options.script) {
    try {
      input.FeedScript(host::InputScript::LoadFile(*options.script));
    } catch (const std::exception& error) {
      std::cerr << "pigfarm: " << error.what() << "\n";
      return 1;
    }
  }
  // Services are made before the engine and outlive it: its last hooks may still reach them.
  std::string contentRoot = options.contentDir ? *options.contentDir : PIGFARM_SOURCE_CONTENT_DIR;
  host::ResourceFolder resources(std::filesystem::path(contentRoot) / "Resources", log);
  host::AddressOpener addresses("xdg-open", log);
  host::PhysicsWorld physics;
  host::NavigationService navigation;
  host::RenderSettings renderSettings;
  host::RenderScene renderScene;
  host::UiSystem ui;
  host::UiPointerFeed uiFeed(input.Devices(), ui);
  host::Engine engine(log, &events);
  input.Attach(engine);
  audio.Attach(engine);
  engine.AttachSettings(&settings);
  input.LoadMapping(std::filesystem::path(contentRoot) / "input" / "mapping.json");
  engine.AttachResources(&resources);
  host::AssetStore::Global().SetContentDir(contentRoot);
  physics.Attach(engine);
  navigation.Attach(engine);
  renderSettings.Attach(engine);
  renderScene.Attach(engine);
  ui.Attach(engine);
  engine.AttachAddressOpener(&addresses);
  // Changed settings reach the disk at most once a second of real time, and on quit.
  double lastSave = 0.0;
  engine.AddPhaseHandler(host::FramePhase::EndOfFrame, [&] {
    double now = engine.Time().UnscaledTimeExact();
    if (settings.Dirty() && now - lastSave >= 1.0) {
      settings.Save();
      lastSave = now;
    }
  });
  if (options.seed) engine.GetRandom().Seed(*options.seed);
  const std::string& contentDir = contentRoot;
  std::shared_ptr<host::SceneCatalog> catalog;
  try {
    catalog = std::make_shared<host::SceneCatalog>(contentDir);
    engine.SetSceneCatalog(catalog);
    // The translation layer starts once, before the first scene loads; on failure the game runs on
    // with its English texts.
    try {
      TranslatorManager::Init(engine);
    } catch (const std::exception& error) {
      log.Error(std::string("translation start-up failed: ") + error.what());
    }
    std::string scene = options.scene ? *options.scene : catalog->NameAt(0).value_or("");
    if (scene.empty()) throw host::SceneLoadError(contentDir + "/scenes/build.json lists no scene; pass --scene");
    engine.LoadSceneNow(scene);
  } catch (const std::exception& error) {
    log.Error(error.what());
    return 1;
  }

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  const double step = options.step;
  // --seconds counts whole frames of the fixed step; the tolerance absorbs rounding of S / step.
  std::optional<long long> lastFrame = options.frames;
  if (options.seconds) {
    auto frames = static_cast<long long>(std::ceil(*options.seconds / step - 1e-6));
    lastFrame = lastFrame ? std::min(*lastFrame, frames) : frames;
  }
  while (!engine.QuitRequested()) {
    if (lastFrame && static_cast<long long>(engine.Time().FrameCount()) >= *lastFrame) break;
    if (interrupted) {
      engine.Quit("interrupted");
      break;
    }
    engine.Step(static_cast<float>(step));
  }
  if (!engine.QuitRequested()) engine.Quit(options.frames || options.seconds ? "time up" : "ended");
  settings.Save();
  return 0;
}

}  // namespace app
