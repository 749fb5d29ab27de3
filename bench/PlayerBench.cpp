/*
 * Times whole engine steps for a player wired up in code, with the services, HUD, floor and crates
 * it works with. Components go onto inactive objects, get their fields and references, and are
 * switched on once everything is connected. A synthetic gamepad holds both sticks at fixed values,
 * so the player keeps walking and turning without real devices. Sixty steps run before timing
 * begins, and a counter reports whether the player was walking at the end.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/player/Footsteps.h"
#include "game/player/Interactable.h"
#include "game/player/Interaction.h"
#include "game/player/Look.h"
#include "game/player/Movement.h"
#include "game/presentation/HUDController.h"
#include "host/Engine.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/input/InputServices.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CharacterController.h"
#include "host/physics/PhysicsWorld.h"
#include "host/platform/Logger.h"
#include "host/platform/SettingsStore.h"
#include "host/ui/Text.h"
#include "input/CustomInputManager.h"
#include "support/TestInputMapping.h"

namespace {

// The caller must activate the object itself after adding components and setting their fields.
host::SceneObject& Inactive(host::Engine& engine, const char* name, host::Transform* parent = nullptr) {
  host::SceneObject& object = engine.CreateObject(name, parent);
  object.SetActive(false);
  return object;
}

// One headless frame of the player walking in a slow circle over a floor among 200 usable crates: input
// poll, movement with its ground test and two controller moves, the interaction ray with its hover
// text, the footstep ray and the look.
void BM_PlayerFrame(benchmark::State& state) {
  host::Logger log;
  log.SetEcho(false);
  const std::filesystem::path settingsDir = std::filesystem::temp_directory_path() / "pigfarm-player-bench";
  host::SettingsStore settings(settingsDir, log);
  host::PhysicsWorld physics;
  host::InputServices input(log);
  // Declared after the services attached to it, so it is destroyed before them.
  host::Engine engine(log);
  engine.AttachSettings(&settings);
  physics.Attach(engine);
  input.Attach(engine);
  input.Mapping().Configure(nlohmann::json::parse(testing_support::kTestInputMapping), "player bench mapping");
  // Reports the same values on every call: full forward on the left stick and a steady part turn
  // on the right, which together make the circle.
  input.Devices().AddSource([](host::InputDevices& devices) {
    devices.SetGamepadAxis(host::GamepadAxis::LeftStickY, 1.0f);
    devices.SetGamepadAxis(host::GamepadAxis::RightStickX, 0.3f);
  });
  engine.CreateObject("Input Manager").AddComponent<CustomInputManager>();

  host::SceneObject& hudObject = Inactive(engine, "HUD");
  auto& hud = hudObject.AddComponent<HUDController>();
  // Shorter than one step of 1/60 s, about 0.017 s.
  hud.transitionScreenDuration = 0.01f;
  hud.messageText = &engine.CreateObject("Message", &hudObject.GetTransform()).AddComponent<host::Text>();
  hud.interactionHoverMessage = &engine.CreateObject("Hover", &hudObject.GetTransform()).AddComponent<host::Text>();
  hud.objectiveMessagetext = &engine.CreateObject("Objectives", &hudObject.GetTransform()).AddComponent<host::Text>();
  hud.mouseSensValueText = &engine.CreateObject("Sensitivity", &hudObject.GetTransform()).AddComponent<host::Text>();
  hud.transitionImage = &engine.CreateObject("Transition", &hudObject.GetTransform());

  host::SceneObject& floor = Inactive(engine, "Floor");
  floor.isStatic = true;
  // The same layer as the movement ground mask and the footstep mask below; changing one without
  // the others would leave the player without ground or steps.
  floor.layer = 9;
  floor.tag = "Wood";
  // The floor is 1 m thick, so centring it at -0.5 puts its top at y = 0.
  floor.GetTransform().localPosition = {0, -0.5f, 0};
  floor.AddComponent<host::BoxCollider>().size = {200, 1, 200};
  std::mt19937 random(3);
  std::uniform_real_distribution<float> place(-40.0f, 40.0f);
  for (int i = 0; i < 200; ++i) {
    host::SceneObject& crate = Inactive(engine, "Crate");
    crate.isStatic = true;
    crate.tag = "Interactable";
    crate.GetTransform().localPosition = {place(random), 1.5f, place(random)};
    crate.AddComponent<host::BoxCollider>();
    crate.AddComponent<Interactable>().hoverMessage = "Open the crate";
    crate.SetActive(true);
  }

  host::SceneObject& player = Inactive(engine, "Player");
  // Different from the floor's layer, which keeps the player's own collider out of both ground
  // masks.
  player.layer = 8;
  host::SceneObject& camera = engine.CreateObject("Camera", &player.GetTransform());
  camera.tag = "MainCamera";
  camera.GetTransform().localPosition = {0, 1.6f, 0};
  auto& controller = player.AddComponent<host::CharacterController>();
  // Half of the 1.8 m height, so the controller reaches from the object's origin up to 1.8 m and
  // the feet are at the origin.
  controller.center = {0, 0.9f, 0};
  controller.height = 1.8f;
  controller.radius = 0.4f;
  player.AddComponent<Movement>().groundMask = host::LayerMask::Only(9);
  player.AddComponent<Look>();
  player.AddComponent<Interaction>();
  auto& source = player.AddComponent<host::AudioSource>();
  source.playOnAwake = false;
  auto& footsteps = player.AddComponent<Footsteps>();
  footsteps.audioSource = &source;
  footsteps.range = 0.3f;
  footsteps.ground = host::LayerMask::Only(9);
  // 800 samples at 8000 Hz make 0.1 s of silence. The variable keeps ownership while footsteps
  // gets the bare pointer, so it has to stay in scope as long as frames run.
  const auto step = host::AudioClip::FromSamples("step", 1, 8000, std::vector<std::int16_t>(800, 0));
  footsteps.woodSteps = step.get();
  footsteps.walkStepSpeed = 1;
  footsteps.stepInterval = 0.5f;
  floor.SetActive(true);
  hudObject.SetActive(true);
  player.SetActive(true);
  // One simulated second, so that start-up work and the first landing stay out of the timing.
  for (int frame = 0; frame < 60; ++frame) engine.Step(1.0f / 60);

  for (auto _ : state) engine.Step(1.0f / 60);
  // A 0 here means the player had stopped, so the time would not stand for a walking frame.
  state.counters["walking"] = Movement::instance->isWalking ? 1 : 0;
  // Taking an error code stops a failed removal of the temporary folder from throwing.
  std::error_code ignored;
  std::filesystem::remove_all(settingsDir, ignored);
}

}  // namespace

BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMicrosecond);
