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
#include "host/platform/TempDir.h"

namespace content_testing {

// The shipped content folder.
std::filesystem::path ContentDir();

// Whether an error-level log line is one of the progress notes the game writes by design.
bool IsProgressNote(const std::string& text);

// The game's services wired to one engine the way a headless run of the game wires them, over the
// shipped content, with a captured log and a throw-away settings folder. Addresses are never opened.
class ContentWorld {
 public:
  // `settingsDir`: the settings of an earlier world (a restart); empty: a fresh folder.
  explicit ContentWorld(const std::filesystem::path& settingsDir = {});
  ContentWorld(const ContentWorld&) = delete;
  ContentWorld& operator=(const ContentWorld&) = delete;
  ~ContentWorld();

  // Loads a scene of the shipped content at once (throws SceneLoadError like the game would log).
  void Load(const std::string& scene);
  // Runs `seconds` of frames at 60 frames a second.
  void Run(float seconds);

  // Warning and error lines logged so far, except the game's own progress notes (error-level lines
  // written in Chinese by design).
  std::vector<std::string> Problems() const;

  // Every live object, active or not.
  std::vector<host::SceneObject*> Objects() const { return engine.Objects(); }
  host::SceneObject* FindByName(const std::string& name) const;
  // Captured events of `type` since the last Take of that type (or since the start).
  std::vector<nlohmann::ordered_json> Take(const std::string& type);

  host::Logger log;
  host::EventStream events;
  host::testing::TempDir dataDir;
  host::SettingsStore settings;
  app::GameServices services;
  host::Engine engine{log, &events};

  host::PhysicsWorld& physics = services.physics;
  host::NavigationService& navigation = services.navigation;
  host::InputServices& input = services.input;
  host::UiSystem& ui = services.ui;
  host::RenderScene& renderScene = services.renderScene;
  host::RenderSettings& renderSettings = services.renderSettings;
  host::CursorState& cursor = services.cursor;

 private:
  std::map<std::string, size_t> taken_;
};

}  // namespace content_testing
