#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/Engine.h"
#include "host/audio/AudioService.h"
#include "host/input/InputServices.h"
#include "host/physics/PhysicsWorld.h"
#include "host/platform/AddressOpener.h"
#include "host/platform/AppFocus.h"
#include "host/platform/CursorState.h"
#include "host/platform/EventStream.h"
#include "host/platform/Logger.h"
#include "host/platform/SettingsStore.h"
#include "host/platform/TempDir.h"
#include "host/render/RenderSettings.h"
#include "host/ui/UiSystem.h"

// A headless game world with the services the game's components use, settings in a fresh folder,
// the log and the event stream captured, and scenes from the test data folder.
namespace testing_support {

class GameWorld {
 public:
  // `settingsDir` keeps the settings of an earlier world (a restart); empty for a fresh install.
  explicit GameWorld(std::filesystem::path settingsDir = {});

  // Loads a scene of tests/data/scenes at once (creation hooks run; the first frame has not).
  void Load(const std::string& scene);
  void Frames(int count);
  // Runs whole 1/60 s frames for `seconds` of unscaled time.
  void Seconds(float seconds);

  // Objects by name in the loaded scene (throws when missing).
  host::SceneObject& Object(const std::string& name) const;
  // Captured events of `type`, in order.
  std::vector<nlohmann::ordered_json> Events(const std::string& type) const;
  // Error, warning or info lines logged with exactly `text`.
  int LogCount(const std::string& text) const;

  host::testing::TempDir ownSettingsDir;
  std::filesystem::path settingsDir;
  host::Logger log;
  host::EventStream events;
  host::SettingsStore settings;
  host::AudioService audio{host::AudioOutput::None};
  host::InputServices input{log};
  host::PhysicsWorld physics;
  host::RenderSettings render;
  host::UiSystem ui;
  host::AppFocus focus;
  host::CursorState cursor;
  // Starts `true`, so an address that passes the checks "opens" without a browser.
  host::AddressOpener addresses{"true", log};
  host::Engine engine{log, &events};
};

}  // namespace testing_support
