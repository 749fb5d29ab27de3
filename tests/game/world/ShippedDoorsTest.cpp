// The shipped farm's doors, chest and fireplace answer their Interactables' actions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "support/TestWorld.h"
#include "game/flow/ObjectiveManager.h"
#include "game/player/Interactable.h"
#include "game/player/ItemManager.h"
#include "game/world/Door.h"
#include "game/world/FarmhandsDoor.h"
#include "game/world/Fireplace.h"
#include "game/world/HouseChest.h"
#include "host/MathUtil.h"
#include "host/SceneObject.h"
#include "host/Transform.h"

namespace {

// Fixture on the full "Game" scene. It checks that the shipped objects are wired to their actions,
// so the tests depend on the scene's object names.
class ShippedDoors : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Load("Game");
    world.Run(0.1f);
    world.Take("message");
  }
  template <class T>
  T& On(const std::string& name) {
    host::SceneObject* object = world.Find(name);
    // A missing object or component fails with its name, which points to the scene rather than to
    // the door code.
    if (!object || !object->GetComponent<T>()) throw std::runtime_error("no such component on '" + name + "'");
    return *object->GetComponent<T>();
  }
  void Use(const std::string& name) { On<Interactable>(name).Interact(); }
  std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const auto& message : world.Take("message")) texts.push_back(message["text"]);
    return texts;
  }

  testing_support::TestWorld world;
};

TEST_F(ShippedDoors, TheFarmhouseDoorWaitsForBreakfastAndTheGateForTheNoise) {
  Door& house = On<Door>("Farmhouse Door");
  Door& gate = On<Door>("Farm Gate");
  EXPECT_FALSE(house.isOpen);
  // The expected prompt is Chinese, so it is compared in the language the world loads with.
  EXPECT_EQ(On<Interactable>("Farmhouse Door").GetMessage(), "开门");
  Use("Farmhouse Door");
  // Only the number of messages is checked here; the exact wording is left to the small scene's
  // refusal table.
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_FALSE(house.isOpen);
  ObjectiveManager::instance->ateBreakfast = true;
  Use("Farmhouse Door");
  EXPECT_TRUE(house.isOpen);

  Use("Farm Gate");
  EXPECT_EQ(Messages(), std::vector<std::string>{gate.lockedMessage});
  EXPECT_FALSE(gate.isOpen);
  ObjectiveManager::instance->investigateNoise = true;
  Use("Farm Gate");
  EXPECT_TRUE(gate.isOpen);
  world.Run(2.0f);
  // glm::angle gives the size of the turn without its direction, so the check holds whichever way
  // the gate swings. The tolerance allows for a hinge that stops slightly short.
  EXPECT_NEAR(glm::degrees(glm::angle(world.Find("Farm Gate")->GetTransform().localRotation)), 90.0f, 0.2f);
}

TEST_F(ShippedDoors, TheForcedFarmhandsDoorOnlyTellsWhyAndIsClosedToUseOnceShown) {
  Door& forced = On<Door>("Door (Forced)");
  EXPECT_FALSE(forced.canOpen);
  // Showing the forced door closes its Interactable from the start, so the player cannot use it in
  // the ordinary way.
  FarmhandsDoor::instance->ChangeDoorState();
  EXPECT_FALSE(On<Interactable>("Door (Forced)").canInteract);
  // Called directly because the Interactable is closed. The door must still explain itself and
  // stay shut, as canOpen is false.
  forced.ToggleDoor();
  EXPECT_EQ(Messages(), std::vector<std::string>{forced.lockedMessage});
  EXPECT_FALSE(forced.isOpen);
}

TEST_F(ShippedDoors, TheChestOpensWithTheKeyAndTheFireplaceLights) {
  ItemManager::instance->hasChestKey = true;
  Use("House Chest");
  // The lid needs one second, and the margin lets the exact comparison below succeed.
  world.Run(1.1f);
  EXPECT_EQ(On<HouseChest>("House Chest").chestTop->localRotation, host::EulerToQuat({0.0f, 90.0f, -90.0f}));
  EXPECT_FALSE(On<Interactable>("House Chest").canInteract);
  EXPECT_TRUE(world.Find("Open Chest Colliders")->ActiveSelf());

  Use("Fireplace");
  EXPECT_TRUE(On<Fireplace>("Fireplace").lit);
  EXPECT_TRUE(On<Fireplace>("Fireplace").fire->ActiveSelf());
}

}  // namespace
