#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/Engine.h"
#include "host/audio/AudioService.h"
#include "host/input/InputServices.h"
#include "host/input/UiPointerFeed.h"
#include "host/navigation/NavigationService.h"
#include "host/physics/PhysicsWorld.h"
#include "host/platform/AppFocus.h"
#include "host/platform/CursorState.h"
#include "host/platform/Logger.h"
#include "host/platform/ResourceFolder.h"
#include "host/platform/SettingsStore.h"
#include "host/platform/TempDir.h"
#include "host/render/RenderScene.h"
#include "host/render/RenderSettings.h"
#include "host/ui/UiSystem.h"

namespace content_testing {

// The shipped content folder.
std::filesystem::path ContentDir();

// The game's services wired to one engine the way a headless run of the game wires them, over the
// shipped content, with a captured log and a throw-away settings folder. Addresses are never opened.
class ContentWorld {
 public:
  ContentWorld();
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

  host::Logger log;
  host::testing::TempDir dataDir;
  host::SettingsStore settings;
  host::AudioService audio{host::AudioOutput::None};
  host::InputServices input{log};
  host::ResourceFolder resources;
  host::PhysicsWorld physics;
  host::NavigationService navigation;
  host::RenderSettings renderSettings;
  host::RenderScene renderScene;
  host::UiSystem ui;
  host::UiPointerFeed uiFeed{input.Devices(), ui};
  host::AppFocus focus;
  host::CursorState cursor;
  host::Engine engine{log};
};

}  // namespace content_testing
