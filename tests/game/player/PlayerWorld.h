#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "host/Engine.h"
#include "host/input/InputServices.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/PhysicsWorld.h"
#include "host/platform/EventStream.h"
#include "host/platform/Logger.h"
#include "host/platform/SettingsStore.h"

class Footsteps;
class Interaction;
class ItemManager;
class Look;
class Movement;

// A headless world with physics, the real input services, a settings store in a temporary folder and a
// captured event stream, running the scene PlayerRig: the player body (movement, look, interaction,
// footsteps, sounds, hand items), the HUD, the objective manager, the touch panel and the input manager.
namespace player_testing {

// Layers of the rig: the player's body and the ground its tests see.
constexpr int kPlayerLayer = 8;
constexpr int kGroundLayer = 9;

class PlayerWorld {
 public:
  // `beforeLoad` runs once the services exist and before the scene is loaded (e.g. to store settings).
  explicit PlayerWorld(std::function<void(PlayerWorld&)> beforeLoad = {});
  ~PlayerWorld();
  PlayerWorld(const PlayerWorld&) = delete;
  PlayerWorld& operator=(const PlayerWorld&) = delete;

  // Runs one frame of 1/60 s; `feed` changes the devices at its start.
  void Frame(std::function<void(host::InputDevices&)> feed = {});
  void Frames(int count);
  // Runs frames until the HUD's opening transition has ended (movement and look on).
  void FinishTransition();

  // A static box collider (active) of `size` centred on `center`.
  host::BoxCollider& Box(const std::string& name, const glm::vec3& center, const glm::vec3& size,
                         const std::string& tag = "Untagged", int layer = 0);
  host::SceneObject& Find(const std::string& name) const;

  // Events of `type` captured since the last Take of that type.
  std::vector<nlohmann::ordered_json> Take(const std::string& type);
  // Plain log lines written so far.
  std::vector<std::string> InfoLines() const;

  Movement& movement() const;
  Look& look() const;
  Interaction& interaction() const;
  Footsteps& footsteps() const;
  ItemManager& items() const;

  std::filesystem::path settingsDir;
  host::Logger log;
  host::EventStream events;
  std::unique_ptr<host::SettingsStore> settings;
  host::PhysicsWorld physics;
  host::InputServices input{log};
  host::Engine engine{log, &events};

 private:
  std::function<void(host::InputDevices&)> next_;
  size_t taken_ = 0;
  std::vector<nlohmann::ordered_json> pending_;
};

}  // namespace player_testing
