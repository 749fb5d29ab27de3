#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameServices.h"
#include "host/Engine.h"
#include "host/platform/EventStream.h"
#include "host/platform/Logger.h"
#include "host/platform/SettingsStore.h"
#include "host/platform/TempDir.h"

// A headless game world wired as the game wires it, over the scenes of tests/data (with the game's
// input mapping), with settings in a fresh folder and the log and the event stream captured.
namespace testing_support {

class GameWorld {
 public:
  // `settingsDir` keeps the settings of an earlier world (a restart); empty for a fresh install.
  // `contentDir` holds the scenes (by default tests/data).
  explicit GameWorld(std::filesystem::path settingsDir = {}, std::filesystem::path contentDir = PIGFARM_TEST_DATA_DIR);

  // Loads a scene of tests/data/scenes at once (creation hooks run; the first frame has not).
  void Load(const std::string& scene);
  void Frames(int count);
  // Runs whole 1/60 s frames for `seconds` of unscaled time.
  void Seconds(float seconds);

  // The first live object named `name` in the loaded scene (throws when missing).
  host::SceneObject& Object(const std::string& name) const;
  // Every live object named `name`, in scene order.
  std::vector<host::SceneObject*> ObjectsNamed(const std::string& name) const;
  // Captured events of `type`, in order.
  std::vector<nlohmann::ordered_json> Events(const std::string& type) const;
  // Error, warning or info lines logged with exactly `text`.
  int LogCount(const std::string& text) const;

  host::testing::TempDir ownSettingsDir;
  std::filesystem::path settingsDir;
  host::Logger log;
  host::EventStream events;
  host::SettingsStore settings;
  // Link addresses "open" with `true`, so one that passes the checks needs no browser.
  app::GameServices services;
  host::Engine engine{log, &events};

  host::InputServices& input = services.input;
  host::RenderSettings& render = services.renderSettings;
  host::AppFocus& focus = services.focus;
  host::CursorState& cursor = services.cursor;
};

}  // namespace testing_support
