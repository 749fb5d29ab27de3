// The farm holds what the game's code expects of it: a player that stands on the floor, walkable
// ground tagged for footsteps, creatures on the navigation mesh, fences that leave only the gate, and
// usable objects that the interaction ray can find.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "support/TestWorld.h"
#include "game/flow/ObjectiveManager.h"
#include "game/player/Interactable.h"
#include "game/presentation/AmbienceManager.h"
#include "game/player/ItemManager.h"
#include "game/world/WheatManager.h"
#include "host/animation/Animator.h"
#include "host/audio/AudioListener.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/physics/CharacterController.h"
#include "host/physics/Collider.h"
#include "host/physics/LayerMask.h"
#include "host/physics/LayerTable.h"
#include "host/render/Camera.h"

namespace {

using testing_support::TestWorld;

// Days 1 to 8 each ask for the day's wheat; the last day harvests nothing, and cut stalks never return.
constexpr int kDaysWithWheat = 8;

// Loads the farm anew for each test, so a test may move the player or let time pass without
// affecting the others.
class GameScene : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Load("Game");
    world.Run(1.0f / 60.0f);
  }

  // The tag of the walkable ground straight below `point`, or "" when there is none.
  std::string GroundTagBelow(const glm::vec3& point) const {
    // The ray reaches 5 down and sees only the Ground layer, so objects on other layers do not
    // count. `point` must lie above the floor: a start at y 1 covers y 1 to -4.
    auto hit = world.physics.Raycast(point, {0, -1, 0}, 5.0f, world.engine.Layers().Mask({"Ground"}));
    return hit && hit->object ? hit->object->tag : "";
  }

  bool Reachable(const glm::vec3& from, const glm::vec3& to) const {
    // Any status but Complete counts as unreachable, so a path that gets only part of the way does
    // not pass.
    return world.navigation.CalculatePath(from, to).status == host::NavMeshPathStatus::Complete;
  }

  TestWorld world;
};

TEST_F(GameScene, PlayerBodyCarriesTheCameraAndTheHandItems) {
  std::vector<host::SceneObject*> players = world.engine.FindAllWithTag("Player");
  ASSERT_EQ(players.size(), 1u);
  host::SceneObject& player = *players[0];
  // A missing layer name becomes -1 here, so the check compares instead of throwing on an empty
  // optional.
  EXPECT_EQ(player.layer, world.engine.Layers().IndexOf("Player").value_or(-1));
  EXPECT_NE(player.GetComponent<host::CharacterController>(), nullptr);
  // Lifted by 0.5 so that the ray starts above the floor rather than in it.
  EXPECT_EQ(GroundTagBelow(player.GetTransform().Position() + glm::vec3(0, 0.5f, 0)), "Wood");
  // Standing still under gravity, the body rests on the floor (top at 0.1) rather than sinking or floating.
  world.Run(2.0f);
  EXPECT_NEAR(player.GetTransform().Position().y, 0.1f, 0.1f);

  host::SceneObject* camera = world.engine.FindWithTag("MainCamera");
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->GetTransform().Parent(), &player.GetTransform());
  EXPECT_FLOAT_EQ(camera->GetTransform().localPosition.y, 1.6f);
  EXPECT_NE(camera->GetComponent<host::Camera>(), nullptr);
  EXPECT_NE(camera->GetComponent<host::AudioListener>(), nullptr);

  ItemManager* items = camera->GetComponentInChildren<ItemManager>(true);
  ASSERT_NE(items, nullptr);
  std::vector<std::string> hand;
  for (host::Transform* child : items->GetTransform().Children()) {
    hand.push_back(child->GetOwner().name);
    EXPECT_FALSE(child->GetOwner().ActiveSelf()) << child->GetOwner().name << " is in hand at the start";
  }
  // Compares order as well as names, so moving a child in the scene fails here too.
  EXPECT_EQ(hand, (std::vector<std::string>{"Bread", "Stew Bowl", "Lantern", "Handgun"}));
}

// One spot to probe; `point` has to be above its ground and no more than 5 from it.
struct GroundCase {
  const char* place;
  glm::vec3 point;
  const char* tag;
};

TEST_F(GameScene, FloorsCarryTheirSurfaceTags) {
  const GroundCase cases[] = {
      {"farmhouse floor", {1.5f, 1.5f, -13.0f}, "Wood"},      {"path to the gate", {0.0f, 1.0f, 10.0f}, "Stone"},
      {"graveyard", {14.0f, 1.0f, 13.0f}, "Stone"},           {"yard", {8.0f, 1.0f, 8.0f}, "Earth"},
      {"wheat field", {-16.4f, 1.0f, -6.6f}, "Earth"},        {"pig pen", {17.0f, 1.0f, -1.0f}, "Earth"},
      {"road beyond the gate", {0.0f, 1.0f, 50.0f}, "Earth"},
  };
  for (const GroundCase& ground : cases) EXPECT_EQ(GroundTagBelow(ground.point), ground.tag) << ground.place;
}

// One route, tried from `from` to `to` only; a false `reachable` demands that no complete path
// exists.
struct PathCase {
  const char* what;
  glm::vec3 from;
  glm::vec3 to;
  bool reachable;
};

TEST_F(GameScene, FencesLeaveTheFarmOnlyThroughTheGate) {
  // Without a mesh the three rows that expect false could pass for the wrong reason, so the test
  // stops here.
  ASSERT_TRUE(world.navigation.HasMesh());
  const glm::vec3 yard{5.0f, 0.0f, 5.0f};
  const PathCase cases[] = {
      {"yard to the road beyond the gate", yard, {0.0f, 0.0f, 60.0f}, true},
      {"yard into the farmhouse", yard, {2.0f, 0.1f, -14.0f}, true},
      {"yard to the graveyard", yard, {16.0f, 0.0f, 14.0f}, true},
      {"yard to the wheat field", yard, {-16.0f, 0.0f, -4.8f}, true},
      {"yard to the fields outside the fence", yard, {-31.0f, 0.0f, 0.0f}, false},
      {"road to the fields outside the fence", {0.0f, 0.0f, 60.0f}, {12.0f, 0.0f, 60.0f}, false},
      {"pig pen to the yard (pigs stay in)", {17.0f, 0.0f, -6.0f}, yard, false},
  };
  for (const PathCase& path : cases) EXPECT_EQ(Reachable(path.from, path.to), path.reachable) << path.what;
}

TEST_F(GameScene, CreaturesStandOnTheNavigationMesh) {
  std::vector<host::SceneObject*> pigs = world.engine.FindAllWithTag("Pig");
  EXPECT_GE(pigs.size(), 4u);  // one slaughtered on each of days 1 to 4
  for (host::SceneObject* pig : pigs) {
    auto* agent = pig->GetComponent<host::NavMeshAgent>();
    ASSERT_NE(agent, nullptr) << pig->name;
    EXPECT_TRUE(agent->IsOnNavMesh()) << pig->name;
    EXPECT_NE(pig->GetComponentInChildren<host::Animator>(), nullptr) << pig->name;
    EXPECT_NE(pig->GetComponentInChildren<Interactable>(), nullptr) << pig->name;
  }
  int pigMen = 0;
  for (host::SceneObject* object : world.Objects()) {
    // Objects on this layer without an agent are passed over, so the count below covers only those
    // that have one. If the layer name is missing, objects are compared with -1 instead.
    if (object->layer != world.engine.Layers().IndexOf("PigMan").value_or(-1) ||
        !object->GetComponent<host::NavMeshAgent>())
      continue;
    ++pigMen;
    // Dormant until the gate, with its agent off: it must stand where the agent will find the mesh.
    const auto onMesh = world.navigation.SamplePosition(object->GetTransform().Position(), 0.3f);
    // The mesh may be up to 0.3 away from the object's position.
    EXPECT_TRUE(onMesh.has_value());
    EXPECT_TRUE(Reachable(object->GetTransform().Position(), {0.0f, 0.0f, 40.0f})) << "the road to the gate";
    auto* animator = object->GetComponent<host::Animator>();
    ASSERT_NE(animator, nullptr);
    for (const char* parameter : {"IsMoving", "IsAttacking", "Attack", "Dead"})
      EXPECT_TRUE(animator->HasParameter(parameter)) << parameter;
  }
  // Also proves that the loop body ran: with no match, the checks above would not have been made
  // at all.
  EXPECT_EQ(pigMen, 1);
}

TEST_F(GameScene, EveryUsableObjectCanBeHitByTheInteractionRay) {
  int usable = 0;
  for (host::SceneObject* object : world.Objects()) {
    // Tag and collider are looked up on the object that holds the Interactable, so both must sit
    // on that same object; a collider on a child does not do.
    if (!object->GetComponent<Interactable>()) continue;
    ++usable;
    EXPECT_EQ(object->tag, "Interactable") << object->name;
    auto* collider = object->GetComponent<host::Collider>();
    EXPECT_TRUE(collider && !collider->IsTrigger()) << object->name << " has no solid collider";
  }
  // Guards against a loop that found nothing to check.
  EXPECT_GT(usable, 0);
}

TEST_F(GameScene, DoorwayVolumesTellIndoorsFromOutdoors) {
  host::SceneObject* player = world.engine.FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(AmbienceManager::instance);
  // Places the player at each z in turn and runs a sixtieth of a second there, so that the volumes
  // can notice each stop. Jumping straight from -11 to -6 would skip both of them.
  auto walk = [&](std::initializer_list<float> zs) {
    for (float z : zs) {
      player->GetTransform().SetPosition({0.0f, 0.1f, z});
      world.Run(1.0f / 60.0f);
    }
  };
  // Through the farmhouse doorway: inside the house, the inner volume, the outer volume, the yard.
  walk({-11.0f, -9.7f, -8.5f, -6.0f});
  EXPECT_FALSE(AmbienceManager::instance->isIndoors);
  // The flag was just seen false, so true after this walk shows that the way back in switched it.
  walk({-8.5f, -9.7f, -11.0f});
  EXPECT_TRUE(AmbienceManager::instance->isIndoors);
}

TEST_F(GameScene, WheatFieldHoldsEveryDaysHarvest) {
  ASSERT_TRUE(WheatManager::instance);
  ASSERT_TRUE(ObjectiveManager::instance);
  // Each direct child counts as one stalk, which is why the loop below checks the tag of every
  // child.
  const auto& stalks = WheatManager::instance->GetTransform().Children();
  // With a target of 5, for example, the field needs at least 8 * 5 = 40 stalks. The cast keeps
  // the comparison signed.
  EXPECT_GE(static_cast<int>(stalks.size()), kDaysWithWheat * ObjectiveManager::instance->wheatTarget);
  for (host::Transform* stalk : stalks) EXPECT_EQ(stalk->GetOwner().tag, "Interactable");
}

}  // namespace
