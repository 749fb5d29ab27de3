/*
 * Loads whole scenes and checks that navigation follows them: the mesh is made from the colliders
 * during the load, agents find it when they wake, and trigger volumes notice agents walking
 * through. Unlike tests that pass geometry in directly, these never call Build; loading a scene or
 * calling Rebuild does the work. Results are read from the service, from components found by
 * object name, and from captured log lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <glm/geometric.hpp>

#include "host/Engine.h"
#include "host/SceneCatalog.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/navigation/NavigationService.h"
#include "host/navigation/NavigationTriggerProbe.h"
#include "host/physics/PhysicsWorld.h"
#include "host/platform/Logger.h"

namespace {

using host::NavMeshAgent;
using host::NavMeshPathStatus;
using testing_support::NavigationTriggerProbe;

constexpr float kStep = 1.0f / 60.0f;

// Relies on the data directory being given without a trailing slash, since parent_path would then
// only strip the slash and not go up a level.
std::string SceneFile(const char* name) {
  return (std::filesystem::path(PIGFARM_TEST_DATA_DIR).parent_path() / "host" / "navigation" / "scenes" /
          (std::string(name) + ".json"))
      .string();
}

// Scenes of colliders loaded the way the game loads them, with physics and navigation attached.
class NavigationScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    log.SetEcho(false);
    log.SetCapture(true);
    physics.Attach(engine);
    navigation.Attach(engine);
    engine.SetSceneCatalog(std::make_shared<host::SceneCatalog>(PIGFARM_TEST_DATA_DIR));
  }

  // Returns the first object with that name. A missing one throws, so the test fails with the name
  // instead of going through a null pointer.
  host::SceneObject& Find(const std::string& name) {
    for (host::SceneObject* object : engine.Objects())
      if (object->name == name) return *object;
    throw std::runtime_error("no object " + name);
  }

  // Searches everything captured since SetUp, including lines from scenes loaded earlier in the
  // same test. The text should therefore name the scene or object it is about.
  bool Logged(host::LogLevel level, const std::string& text) const {
    for (const host::LogLine& line : log.Captured())
      if (line.level == level && line.text.find(text) != std::string::npos) return true;
    return false;
  }

  // The engine is declared last and so destroyed first, while the physics and navigation attached
  // to it still exist.
  host::Logger log;
  host::PhysicsWorld physics;
  host::NavigationService navigation;
  host::Engine engine{log};
};

TEST_F(NavigationScenes, LoadingASceneBuildsTheMeshFromStaticSolidCollidersBeforeAgentsWakeUp) {
  engine.LoadSceneNow(SceneFile("NavigationYard"));
  ASSERT_TRUE(navigation.HasMesh());
  // The default is 0.3, so 0.25 shows that the scene's own settings were used.
  EXPECT_EQ(navigation.Settings().cellSize, 0.25f);
  EXPECT_TRUE(Logged(host::LogLevel::Plain, "navigation mesh for scene 'NavigationYard': "));
  NavMeshAgent& pig = *Find("Pig").GetComponent<NavMeshAgent>();
  // No step has run yet, so the agent can only be on the mesh if the mesh was ready when the agent
  // woke.
  EXPECT_TRUE(pig.IsOnNavMesh());

  // The static wall blocks; the moving crate, the trigger and the inactive shed do not.
  host::NavMeshPath around = navigation.CalculatePath({-5, 0, 0}, {5, 0, 0});
  EXPECT_EQ(around.status, NavMeshPathStatus::Complete);
  EXPECT_GT(around.Length(), 11.0f);
  for (glm::vec3 free : {glm::vec3(-5, 0, 3), glm::vec3(5, 0, 0), glm::vec3(-5, 0, -3)}) {
    // The short reach of 0.2 matters: with a longer one, a hole in the mesh could be missed
    // because its rim would answer. The height check rules out a hit on top of a collider.
    std::optional<host::NavMeshHit> hit = navigation.SamplePosition(free, 0.2f);
    ASSERT_TRUE(hit.has_value()) << free.x << ", " << free.z;
    EXPECT_NEAR(hit->position.y, 0.0f, 0.05f);
  }
  EXPECT_FALSE(navigation.SamplePosition({0, 0, -2}, 0.5f).has_value());
}

TEST_F(NavigationScenes, AgentIsABodyForTriggerVolumes) {
  engine.LoadSceneNow(SceneFile("NavigationYard"));
  NavMeshAgent& pig = *Find("Pig").GetComponent<NavMeshAgent>();
  auto& probe = *Find("Pig").GetComponent<NavigationTriggerProbe>();
  ASSERT_TRUE(pig.SetDestination({8, 0, 0}));
  // Stops as soon as two moments are noted, or after 600 steps, which is 10 s. The whole list is
  // then compared, so a repeated or reversed event fails as well.
  for (int i = 0; i < 600 && probe.moments.size() < 2; ++i) engine.Step(kStep);
  EXPECT_EQ(probe.moments, (std::vector<std::string>{"enter:Gate", "exit:Gate"}));
  EXPECT_GT(pig.GetTransform().Position().x, 5.5f);
}

TEST_F(NavigationScenes, AKeptAgentIsPlacedOnTheNextScenesMeshAndBadSettingsFallBackToDefaults) {
  engine.LoadSceneNow(SceneFile("NavigationYard"));
  NavMeshAgent& pig = *Find("Pig").GetComponent<NavMeshAgent>();
  // Without this the load would destroy the object, and `pig` would refer to nothing.
  engine.KeepAcrossLoads(pig.GetOwner());
  pig.GetComponent<NavigationTriggerProbe>()->SetEnabled(false);

  engine.LoadSceneNow(SceneFile("NavigationEmpty"));
  EXPECT_FALSE(navigation.HasMesh());
  EXPECT_FALSE(pig.IsOnNavMesh());
  EXPECT_TRUE(Logged(host::LogLevel::Plain, "navigation mesh for scene 'NavigationEmpty': nothing walkable, no mesh"));

  // The object is moved while there is no mesh, and the next load must place the agent from this
  // position.
  pig.GetTransform().SetPosition({25, 0, 1});
  engine.LoadSceneNow(SceneFile("NavigationField"));
  ASSERT_TRUE(navigation.HasMesh());
  EXPECT_TRUE(Logged(host::LogLevel::Error,
                     "NavigationSettings on 'Field Settings': agentMaxSlope must be from 0 to below 90 degrees "
                     "(was 120); using 45"));
  EXPECT_TRUE(Logged(host::LogLevel::Error,
                     "NavigationSettings on 'Field Settings': cellSize must be at least 0.01 (was 0); using 0.3"));
  // In a scene, each bad value is logged and replaced by its default, and the load carries on. The
  // same values passed straight to Build throw.
  EXPECT_EQ(navigation.Settings().cellSize, host::NavMeshBuildSettings{}.cellSize);
  EXPECT_TRUE(pig.IsOnNavMesh());
  EXPECT_NEAR(glm::length(pig.GetTransform().Position() - glm::vec3(25, 0, 1)), 0.0f, 0.05f);
  EXPECT_TRUE(pig.SetDestination({35, 0, -5}));
}

TEST_F(NavigationScenes, RebuildPicksUpChangedGeometry) {
  engine.LoadSceneNow(SceneFile("NavigationYard"));
  Find("Wall").SetActive(false);
  EXPECT_GT(navigation.CalculatePath({-5, 0, 0}, {5, 0, 0}).corners.size(), 2u);  // the old mesh: around
  // Switching the wall off does not change the mesh by itself; Rebuild has to read the scene's
  // colliders again.
  ASSERT_TRUE(navigation.Rebuild());
  host::NavMeshPath straight = navigation.CalculatePath({-5, 0, 0}, {5, 0, 0});
  // Two corners are just the start and the end, so the path is the straight line of 10 units.
  EXPECT_EQ(straight.corners.size(), 2u);
  EXPECT_NEAR(straight.Length(), 10.0f, 0.01f);
}

}  // namespace
