#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameServices.h"
#include "host/Engine.h"
#include "host/platform/EventStream.h"
#include "host/platform/Logger.h"
#include "host/platform/SettingsStore.h"
#include "support/TempDir.h"

// A headless world with the game's services wired to one engine as a headless run of the game wires
// them, used by the tests and the benchmarks: load a scene, step, run for a time, find objects, take
// events. Link addresses "open" with `true`, so none needs a browser.
namespace testing_support {

// Where a world's scenes come from and what it keeps.
struct WorldSetup {
  // Scenes, prefabs and assets; by default the shipped content.
  std::filesystem::path contentDir = PIGFARM_SOURCE_CONTENT_DIR;
  // Keeps the settings of an earlier world (a restart); empty: a fresh folder, removed afterwards.
  std::filesystem::path settingsDir;
  // The input mapping; empty: the content's own.
  std::filesystem::path mappingFile;
  // Starts the translation layer, as the game does.
  bool translation = true;
  // The sound output (the benchmarks of the mixer render through a loopback device).
  host::AudioOutput audio = host::AudioOutput::None;
  // Keeps the log and the event stream for the test to read. Benchmarks turn it off: then no event
  // stream is attached at all, as in a headless run without --events.
  bool capture = true;
};

// The shipped content folder.
inline std::filesystem::path ShippedContentDir() { return PIGFARM_SOURCE_CONTENT_DIR; }

class TestWorld {
 public:
  explicit TestWorld(WorldSetup setup = {});
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;
  ~TestWorld();

  // Loads a scene at once (creation hooks run; the first frame has not). Throws SceneLoadError.
  void Load(const std::string& scene);
  // Runs `frames` whole frames of 1/60 s.
  void Step(int frames = 1);
  // Runs whole 1/60 s frames for `seconds` of unscaled time.
  void Run(float seconds);

  // Every live object, active or not, in scene order.
  std::vector<host::SceneObject*> Objects() const { return engine.Objects(); }
  // The first live object named `name`, or null.
  host::SceneObject* Find(const std::string& name) const;
  // The first live object named `name` (throws std::out_of_range when missing).
  host::SceneObject& Object(const std::string& name) const;
  // Every live object named `name`, in scene order.
  std::vector<host::SceneObject*> ObjectsNamed(const std::string& name) const;
  // The text on the first child of the object named `name`: a button's or a row's label.
  std::string LabelOf(const std::string& name) const;

  // Captured events of `type`, in order.
  std::vector<nlohmann::ordered_json> Events(const std::string& type) const;
  // Captured events of `type` since the last Take of that type (or since the start).
  std::vector<nlohmann::ordered_json> Take(const std::string& type);
  // Error, warning or plain lines logged with exactly `text`.
  int LogCount(const std::string& text) const;
  // Warning and error lines logged so far, except the game's own progress notes (error-level lines
  // written in Chinese by design), each as "level: text".
  std::vector<std::string> Problems() const;

  std::unique_ptr<TempDir> ownSettingsDir;
  std::filesystem::path settingsDir;
  host::Logger log;
  host::EventStream events;
  host::SettingsStore settings;
  app::GameServices services;
  host::Engine engine;

  host::PhysicsWorld& physics = services.physics;
  host::NavigationService& navigation = services.navigation;
  host::InputServices& input = services.input;
  host::UiSystem& ui = services.ui;
  host::RenderScene& renderScene = services.renderScene;
  host::RenderSettings& renderSettings = services.renderSettings;
  host::AppFocus& focus = services.focus;
  host::CursorState& cursor = services.cursor;

 private:
  std::map<std::string, size_t> taken_;
};

// Whether an error-level log line is one of the progress notes the game writes by design.
bool IsProgressNote(const std::string& text);

}  // namespace testing_support
