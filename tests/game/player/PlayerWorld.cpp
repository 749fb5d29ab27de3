/*
 * Builds and steps the world the player tests run in. Construction wires log, events, settings,
 * physics and input into the engine before the scene loads, because the scene's components use
 * them as they start. Each frame hands at most one queued input change to the devices and then
 * advances the engine by a fixed step. Captured events are handed out by type, and the destructor
 * turns unexpected error lines into test failures.
 */
#include "game/player/PlayerWorld.h"

#include <unistd.h>

#include <stdexcept>

#include <gtest/gtest.h>

#include "game/player/Footsteps.h"
#include "game/player/Interaction.h"
#include "game/player/ItemManager.h"
#include "game/player/Look.h"
#include "game/player/Movement.h"
#include "host/AssetStore.h"
#include "host/SceneCatalog.h"
#include "host/audio/AudioClip.h"
#include "host/registry/TypeOf.h"
#include "support/TestInputMapping.h"

namespace player_testing {

namespace {

// Process id and counter keep parallel test processes, and several worlds in one process, apart.
// Clearing the path first drops leftovers of an earlier process that had the same id.
std::filesystem::path FreshSettingsDir() {
  static int count = 0;
  auto dir = std::filesystem::temp_directory_path() /
             ("pigfarm-player-test-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
  std::filesystem::remove_all(dir);
  return dir;
}

// Short silent clips named like the rig's asset fields.
void AddClips(host::AssetStore& assets) {
  // 800 samples at 8000 Hz make each clip 0.1 s long. The names matter, as tests compare them in
  // sound events and log lines.
  for (const char* name : {"wood_step", "stone_step", "earth_step", "bread_eat", "stew_eat"})
    assets.Add(host::TypeOf<host::AudioClip>(), std::string("audio/") + name,
               host::AudioClip::FromSamples(name, 1, 8000, std::vector<std::int16_t>(800, 0)));
}

}  // namespace

PlayerWorld::PlayerWorld(std::function<void(PlayerWorld&)> beforeLoad) : settingsDir(FreshSettingsDir()) {
  // Capture goes on before the services are made, so that their start-up output is recorded too.
  log.SetEcho(false);
  log.SetCapture(true);
  events.SetCapture(true);
  settings = std::make_unique<host::SettingsStore>(settingsDir, log, &events);
  engine.AttachSettings(settings.get());
  physics.Attach(engine);
  input.Attach(engine);
  input.Mapping().Configure(nlohmann::json::parse(testing_support::kTestInputMapping), "player test mapping");
  input.Devices().AddSource([this](host::InputDevices& devices) {
    if (next_) {
      // Moved out and cleared before the call, so each feed runs once and later frames leave the
      // devices as they are.
      auto feed = std::move(next_);
      next_ = nullptr;
      feed(devices);
    }
  });
  // The clips must be in the store before the scene loads, so that its asset fields can find them.
  AddClips(engine.Assets());
  if (beforeLoad) beforeLoad(*this);
  engine.SetSceneCatalog(
      std::make_shared<host::SceneCatalog>(std::string(PIGFARM_TEST_DATA_DIR) + "/../game/player/data"));
  engine.LoadSceneNow("PlayerRig");
}

PlayerWorld::~PlayerWorld() {
  // Hooks that throw are only logged: any error line but the HUD's, panel's and input manager's progress
  // notes fails the test.
  for (const host::LogLine& line : log.Captured()) {
    const bool note =
        line.text == "初始化操作界面" || line.text == "player不为空" || line.text.starts_with("操作页面：isOpen=");
    // Reports a failure without throwing, so a test whose own checks passed still fails on a
    // logged error.
    if (line.level == host::LogLevel::Error && !note) ADD_FAILURE() << "error logged: " << line.text;
  }
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(settingsDir, ignored);
}

void PlayerWorld::Frame(std::function<void(host::InputDevices&)> feed) {
  next_ = std::move(feed);
  engine.Step(1.0f / 60);
}

void PlayerWorld::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

void PlayerWorld::FinishTransition() {
  // At most 60 frames, one second of world time; no frame runs if movement is already on.
  for (int i = 0; i < 60 && !movement().movementEnabled; ++i) Frame();
  if (!movement().movementEnabled) throw std::runtime_error("the opening transition did not end");
}

host::BoxCollider& PlayerWorld::Box(const std::string& name, const glm::vec3& center, const glm::vec3& size,
                                    const std::string& tag, int layer) {
  host::SceneObject& object = engine.CreateObject(name);
  // Inactive while it is set up, so the collider first becomes active with its tag, layer,
  // position and size in place.
  object.SetActive(false);
  object.tag = tag;
  object.layer = layer;
  object.isStatic = true;
  object.GetTransform().SetPosition(center);
  auto& box = object.AddComponent<host::BoxCollider>();
  box.size = size;
  object.SetActive(true);
  return box;
}

host::SceneObject& PlayerWorld::Find(const std::string& name) const {
  // Inactive objects are found as well, which tests of hidden models rely on. With duplicate names
  // the first one wins, and a missing name throws.
  for (host::SceneObject* object : engine.Objects())
    if (object->name == name) return *object;
  throw std::runtime_error("no object named " + name);
}

std::vector<nlohmann::ordered_json> PlayerWorld::Take(const std::string& type) {
  const auto& captured = events.Captured();
  // `taken_` marks how far the captured stream has been read, and `pending_` keeps events nobody
  // has asked for. After sound, message, sound, Take("sound") returns two and leaves the message
  // for a later Take("message").
  for (; taken_ < captured.size(); ++taken_) pending_.push_back(captured[taken_]);
  std::vector<nlohmann::ordered_json> out;
  std::erase_if(pending_, [&](const nlohmann::ordered_json& event) {
    if (event.value("type", "") != type) return false;
    out.push_back(event);
    return true;
  });
  return out;
}

// Unlike Take this consumes nothing: each call returns the plain lines of the whole run, start-up
// included.
std::vector<std::string> PlayerWorld::InfoLines() const {
  std::vector<std::string> out;
  for (const host::LogLine& line : log.Captured())
    if (line.level == host::LogLevel::Plain) out.push_back(line.text);
  return out;
}

// Looked up anew on each call. The component must exist on the object, since the result is
// dereferenced; the hand items sit on "Hand", the others on "Player".
Movement& PlayerWorld::movement() const { return *Find("Player").GetComponent<Movement>(); }
Look& PlayerWorld::look() const { return *Find("Player").GetComponent<Look>(); }
Interaction& PlayerWorld::interaction() const { return *Find("Player").GetComponent<Interaction>(); }
Footsteps& PlayerWorld::footsteps() const { return *Find("Player").GetComponent<Footsteps>(); }
ItemManager& PlayerWorld::items() const { return *Find("Hand").GetComponent<ItemManager>(); }

}  // namespace player_testing
