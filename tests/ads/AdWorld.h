#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameServices.h"
#include "host/Engine.h"
#include "host/platform/EventStream.h"
#include "host/platform/Logger.h"
#include "host/platform/SettingsStore.h"
#include "host/platform/TempDir.h"

namespace ads_testing {

// A headless world wired as the game wires it (the desktop ad service included) over the scenes of
// tests/ads/data, with the log and the event stream captured.
class AdWorld {
 public:
  AdWorld();

  // Loads a scene at once (creation hooks run; its first frame has not).
  void Load(const std::string& scene);
  void Frames(int count);
  // Runs whole 1/60 s frames for `seconds` of unscaled time.
  void Seconds(float seconds);

  // The first live object named `name` (throws when missing).
  host::SceneObject& Object(const std::string& name) const;
  // Every live object named `name`, in scene order.
  std::vector<host::SceneObject*> ObjectsNamed(const std::string& name) const;
  // Kinds of the ad requests so far, in order.
  std::vector<std::string> AdKinds() const;
  // Game times of the ad requests of `kind`, in order.
  std::vector<double> AdTimes(const std::string& kind) const;
  void ClearEvents() { events.ClearCaptured(); }

  host::testing::TempDir dataDir;
  host::Logger log;
  host::EventStream events;
  host::SettingsStore settings;
  app::GameServices services;
  host::Engine engine{log, &events};
};

}  // namespace ads_testing
