/*
 * Saves what changed in a running scene as JSON, applies it to a freshly loaded one and checks
 * that both worlds end up alike. Capture and Apply are given the running engine together with a
 * baseline, the same scene loaded again from its file, and Digest condenses a world into a string
 * for comparison. Objects are addressed by their path in the scene. The fixture writes that scene
 * into a temporary folder, and the engines that tests create borrow its logger, so they must not
 * outlive the fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/Engine.h"
#include "host/SceneCatalog.h"
#include "host/SceneLoader.h"
#include "host/SceneState.h"
#include "host/platform/Logger.h"
#include "support/TempDir.h"
#include "host/registry/JsonReadError.h"
#include "host/registry/TypeBuilder.h"

namespace {

class StateCrop : public host::Component {
  HOST_REFLECT(StateCrop)

 public:
  int height = 1;
  std::string label = "wheat";
  host::Ref<host::SceneObject> neighbour;
  // Left out of the registration below, unlike the fields above, so it counts the calls made in
  // one world and does not travel with a saved state.
  int ripened = 0;
  void Ripen() { ++ripened; }
};

}  // namespace

HOST_REGISTER(StateCrop) {
  type.Base<host::Component>()
      .Field("height", &StateCrop::height)
      .Field("label", &StateCrop::label)
      .Field("neighbour", &StateCrop::neighbour)
      .Method("Ripen", &StateCrop::Ripen);
}

namespace {

// Three siblings share a name, which gives the paths Field/Wheat, Field/Wheat#2 and Field/Wheat#3.
// A slash inside a name is escaped with a backslash in the path, so that it is not taken for a
// separator.
constexpr const char* kScene = R"({"name": "Field", "objects": [
  {"id": "field", "name": "Field", "children": [
    {"id": "a", "name": "Wheat", "components": [{"type": "StateCrop"}]},
    {"id": "b", "name": "Wheat", "components": [{"type": "StateCrop"}]},
    {"id": "c", "name": "Wheat", "components": [{"type": "StateCrop", "fields": {"neighbour": {"ref": "a"}}}]},
    {"id": "sign", "name": "Sign/Post", "active": false}]}]})";

class SceneStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log.SetEcho(false);
    std::filesystem::create_directories(dir / "scenes");
    testing_support::WriteFile(dir / "scenes" / "Field.json", kScene);
    catalog = std::make_shared<host::SceneCatalog>(dir.Path());
  }

  // A fresh world with the scene loaded and its first frame run.
  std::unique_ptr<host::Engine> Start() {
    auto engine = std::make_unique<host::Engine>(log);
    engine->SetSceneCatalog(catalog);
    engine->LoadSceneNow("Field");
    engine->Step(1.0f / 60);
    return engine;
  }
  // Reads the file again instead of looking at the running world, so changes made during play do
  // not leak into the baseline.
  host::LoadedScene Baseline(host::Engine& engine) {
    return host::SceneLoader(*catalog, engine.Assets(), engine.Layers(), engine.Templates()).Load("Field");
  }
  // The path must lead to an existing object that has a StateCrop.
  static StateCrop& Crop(host::Engine& engine, const std::string& path) {
    return *engine.CurrentScenePaths().Find(path)->GetComponent<StateCrop>();
  }

  testing_support::TempDir dir;
  std::shared_ptr<host::SceneCatalog> catalog;
  host::Logger log;
};

TEST_F(SceneStateTest, AnUntouchedSceneSavesNothing) {
  auto engine = Start();
  std::vector<std::string> problems;
  const nlohmann::json state = host::SceneState::Capture(*engine, Baseline(*engine), problems);
  EXPECT_TRUE(state["objects"].empty()) << state.dump();
  EXPECT_TRUE(state["destroyed"].empty());
  EXPECT_TRUE(problems.empty());
}

TEST_F(SceneStateTest, AChangedSceneComesBackInAFreshLoad) {
  nlohmann::json state;
  std::string digest;
  {
    auto engine = Start();
    const host::ScenePaths& paths = engine->CurrentScenePaths();
    ASSERT_NE(paths.Find("Field/Wheat#3"), nullptr);
    ASSERT_NE(paths.Find("Field/Sign\\/Post"), nullptr);
    engine->Destroy(*paths.Find("Field/Wheat"));  // the first one: the others keep their paths
    Crop(*engine, "Field/Wheat#2").height = 7;
    Crop(*engine, "Field/Wheat#2").label = "cut";
    // This crop referred to the first one, which is destroyed above, so the reference is moved to
    // one that stays.
    Crop(*engine, "Field/Wheat#3").neighbour = paths.Find("Field/Wheat#2");
    Crop(*engine, "Field/Wheat#3").CallLater("Ripen", 2.5f);
    paths.Find("Field/Sign\\/Post")->SetActive(true);
    paths.Find("Field/Wheat#2")->GetTransform().localPosition = {1.5f, 0.25f, -3.0f};
    // Uses up one frame of the 2.5 second delay before the state is taken.
    engine->Step(1.0f / 60);
    std::vector<std::string> problems;
    state = host::SceneState::Capture(*engine, Baseline(*engine), problems);
    digest = host::SceneState::Digest(*engine);
    EXPECT_TRUE(problems.empty());
  }
  EXPECT_EQ(state["destroyed"], nlohmann::json({"Field/Wheat"}));
  EXPECT_EQ(state["objects"]["Field/Wheat#2"]["components"]["StateCrop"]["fields"]["height"], 7);
  EXPECT_EQ(state["objects"]["Field/Wheat#3"]["components"]["StateCrop"]["fields"]["neighbour"],
            nlohmann::json({{"ref", "Field/Wheat#2"}}));
  // An unchanged component is left out, even when another one on the same object is saved.
  EXPECT_FALSE(state["objects"]["Field/Wheat#3"]["components"].contains("Transform"));

  auto engine = Start();
  // The fresh world must differ first, or the equal digests after Apply would prove nothing.
  EXPECT_NE(host::SceneState::Digest(*engine), digest);
  host::SceneState::Apply(*engine, Baseline(*engine), state);
  EXPECT_EQ(host::SceneState::Digest(*engine), digest);
  const host::ScenePaths& paths = engine->CurrentScenePaths();
  EXPECT_EQ(paths.Find("Field/Wheat"), nullptr);
  EXPECT_EQ(Crop(*engine, "Field/Wheat#2").label, "cut");
  EXPECT_EQ(Crop(*engine, "Field/Wheat#3").neighbour.Get(), paths.Find("Field/Wheat#2"));
  EXPECT_TRUE(paths.Find("Field/Sign\\/Post")->ActiveSelf());
  EXPECT_EQ(paths.Find("Field/Wheat#2")->GetTransform().localPosition, glm::vec3(1.5f, 0.25f, -3.0f));
  // The delayed call keeps its remaining time.
  for (int frame = 0; frame < 140; ++frame) engine->Step(1.0f / 60);
  // The delay was 150 frames, of which one had passed before saving, so about 149 remain: not yet
  // due after 140, but due within the next 20.
  EXPECT_EQ(Crop(*engine, "Field/Wheat#3").ripened, 0);
  for (int frame = 0; frame < 20; ++frame) engine->Step(1.0f / 60);
  EXPECT_EQ(Crop(*engine, "Field/Wheat#3").ripened, 1);
}

TEST_F(SceneStateTest, AStateThatDoesNotFitTheSceneChangesNothing) {
  auto engine = Start();
  const std::string before = host::SceneState::Digest(*engine);
  // The second state mixes a valid change, switching the object off, with an unknown field; the
  // valid part must not take effect either. The last one has a delayed call without a method.
  const nlohmann::json cases[] = {
      {{"objects", {{"Field/Barley", {{"active", false}}}}}},
      {{"objects",
        {{"Field/Wheat", {{"active", false}, {"components", {{"StateCrop", {{"fields", {{"colour", 1}}}}}}}}}}}},
      {{"objects", {{"Field/Wheat", {{"components", {{"Mill", nlohmann::json::object()}}}}}}}},
      {{"destroyed", {"Field/Oats"}}},
      {{"calls", {{{"object", "Field/Wheat"}, {"component", "StateCrop"}}}}},
  };
  for (const nlohmann::json& state : cases) {
    EXPECT_THROW(host::SceneState::Apply(*engine, Baseline(*engine), state), host::JsonReadError) << state.dump();
    // The states share one engine, so this comparison would also catch a change left behind by an
    // earlier one.
    EXPECT_EQ(host::SceneState::Digest(*engine), before) << state.dump();
  }
}

}  // namespace
