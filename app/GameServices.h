#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "game/flow/GameState.h"
#include "game/flow/RunOptions.h"
#include "game/presentation/MenuStack.h"
#include "host/ads/DesktopAdService.h"
#include "host/audio/AudioService.h"
#include "host/input/InputServices.h"
#include "host/input/UiPointerFeed.h"
#include "host/navigation/NavigationService.h"
#include "host/physics/PhysicsWorld.h"
#include "host/platform/AddressOpener.h"
#include "host/platform/AppFocus.h"
#include "host/platform/CursorState.h"
#include "host/platform/ResourceFolder.h"
#include "host/render/RenderScene.h"
#include "host/render/RenderSettings.h"
#include "host/ui/UiSystem.h"
#include "input/BindingOverrides.h"
#include "input/ModalScreens.h"
#include "translation/GameLanguage.h"
#include "translation/TranslatorManager.h"

namespace host {
class Engine;
class Logger;
class SettingsStore;
}  // namespace host

namespace app {

// How the game's services are set up.
struct GameServicesConfig {
  std::filesystem::path contentDir;  // scenes, prefabs, Resources, input mapping, assets
  host::AudioOutput audio = host::AudioOutput::None;
  host::AudioServiceOptions audioOptions;    // HRTF, effects (with a device)
  std::string addressLauncher = "xdg-open";  // the program that opens link addresses
  bool recordAddresses = false;              // record link addresses in the log, open nothing (headless)
  std::filesystem::path mappingFile;         // input mapping; empty: contentDir/input/mapping.json
  // Sounds and textures made at build time, searched after contentDir; empty: none apart from it.
  std::filesystem::path generatedContentDir = PIGFARM_GENERATED_CONTENT_DIR;
};

// Every service the game runs with, and the run's own state (its options and what it carries from
// scene to scene), wired the same way for the game, the tests and the benchmarks: one per engine, so
// a new world starts from the defaults. Make it before the engine and destroy it after (the engine's
// last hooks may still reach it):
//   GameServices services(log, settings, config);
//   host::Engine engine(log, &events);
//   services.Attach(engine);
class GameServices {
 public:
  GameServices(host::Logger& log, host::SettingsStore& settings, GameServicesConfig config);
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;
  ~GameServices();

  // Joins every service to `engine`, points the engine's asset store at the content (and at the
  // generated content when that folder exists), loads the input mapping with the player's binding
  // overrides (the setting "Bindings", followed while the services live), sets the scene catalogue and
  // installs the desktop advertising service (recording into the engine's event stream), the
  // translation service and the run's state.
  void Attach(host::Engine& engine);

  // Starts the translation layer on `engine` (once, before the first scene loads; after Attach) and
  // has the save's baselines translated as the scene's objects are. A failure is logged and the game
  // runs on with its English texts.
  void StartTranslation(host::Engine& engine);

  const GameServicesConfig& Config() const { return config_; }

 private:
  GameServicesConfig config_;
  host::Logger& log_;
  host::SettingsStore& settings_;
  std::map<int, BindingOverrides::MappingPaths> mappingBuiltIn_;  // by mapping player id
  bool followingBindings_ = false;

  void FollowBindingOverrides();

 public:
  // The run's state, declared first: the services below follow the language and the overrides.
  GameLanguage language;
  BindingOverrides bindings;
  RunOptions options;
  GameState state;
  ModalScreens screens;
  MenuStack menus;

  host::AudioService audio;
  host::InputServices input;
  host::ResourceFolder resources;
  host::AddressOpener addresses;
  host::PhysicsWorld physics;
  host::NavigationService navigation;
  host::RenderSettings renderSettings;
  host::RenderScene renderScene;
  host::UiSystem ui;
  host::UiPointerFeed uiFeed;
  host::AppFocus focus;
  host::CursorState cursor;
  host::DesktopAdService ads;
  TranslatorManager translation;
};

}  // namespace app
