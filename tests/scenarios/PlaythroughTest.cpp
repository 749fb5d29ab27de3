// The whole game on the shipped farm, played the way a player would play it: every day's chores done
// by using the farm's objects (through their interactables), the bed each night, and on the last
// night the lantern, the noise in the graveyard, the gate and the road, until the pig man's ending
// returns to the main menu; and the other ending, with the handgun a finished game unlocks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"
#include "game/creatures/PigManAI.h"
#include "game/flow/DayManager.h"
#include "game/flow/GameState.h"
#include "game/flow/ObjectiveManager.h"
#include "game/player/GLOCK.h"
#include "game/player/Interactable.h"
#include "game/player/ItemManager.h"
#include "game/world/Door.h"
#include "game/world/GraveManager.h"
#include "game/world/WheatManager.h"
#include "host/SceneObject.h"
#include "host/Transform.h"

namespace {

class Playthrough : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Load("Game");
    Settle();
  }

  // Past the morning's transition screen.
  void Settle() { world.Run(3.5f); }
  host::SceneObject& Usable(const std::string& name) {
    for (host::SceneObject* object : world.Objects())
      if (object->name == name && object->GetComponent<Interactable>() && object->ActiveInHierarchy()) return *object;
    throw std::runtime_error("no usable object named '" + name + "'");
  }
  // A use of the object under the crosshair, the way the player's interaction makes it.
  void Use(host::SceneObject& object) {
    Interactable& interactable = *object.GetComponent<Interactable>();
    ASSERT_TRUE(interactable.canInteract) << object.name;
    interactable.Interact();
    world.Run(0.1f);
  }
  void Use(const std::string& name) { Use(Usable(name)); }
  void PlayerTo(const glm::vec3& where) {
    world.Find("Player")->GetTransform().SetPosition(where);
    world.Run(0.2f);
  }
  ObjectiveManager& Objectives() { return *ObjectiveManager::instance; }
  int Day() { return DayManager::instance->currentDay; }

  void EatBreakfast() {
    if (Objectives().ateBreakfast) return;
    Use("Bread");
    ItemManager::instance->UseItem();
    world.Run(0.1f);
  }
  void HarvestWheat() {
    for (const auto& stalk : WheatManager::instance->wheatObjects) {
      if (Objectives().wheatCollected >= Objectives().wheatTarget) break;
      if (stalk && !stalk->IsDestroyed()) Use(*stalk);
    }
  }
  void SlaughterAPig() {
    if (Objectives().slaughteredPig) return;
    for (host::SceneObject* pig : world.engine.FindAllWithTag("Pig")) {
      for (host::SceneObject* part : world.Objects())
        if (part->ActiveInHierarchy() && part->GetTransform().IsChildOf(pig->GetTransform()) &&
            part->GetComponent<Interactable>()) {
          Use(*part);
          return;
        }
    }
  }
  void VisitTheGraves() {
    if (Objectives().visitedFamily) return;
    if (Day() == 7) {  // dug up: walking in counts, some seconds later
      PlayerTo(GraveManager::instance->GetTransform().Position() + glm::vec3(0, 0.5f, 0.5f));
      world.Run(GraveManager::instance->visitDelay + 0.5f);
      return;
    }
    Use(*GraveManager::instance->graveObjects[0]);
  }
  void EatDinner() {
    if (Objectives().ateDinner) return;
    if (Day() >= 6) {  // no meat for the stew: the pile instead
      Use("Stew Pot");
      Use("Carcass Pile");
      return;
    }
    Use("Stew Pot");
    world.Run(5.5f);
    Use("Stew Pot");
    ItemManager::instance->UseItem();
    world.Run(0.1f);
  }
  void DoTheDay() {
    EatBreakfast();
    if (!Objectives().fedPigs && Day() == 5) PlayerTo({17, 0.1f, -6});  // the empty pen
    if (!Objectives().fedPigs) Use("Trough");
    HarvestWheat();
    SlaughterAPig();
    VisitTheGraves();
    ASSERT_TRUE(Objectives().DayObjectivesDone()) << "day " << Day();
    EatDinner();
    ASSERT_TRUE(Objectives().ObjectivesDone()) << "day " << Day();
  }
  void Sleep() {
    PlayerTo({3.2f, 0.1f, -1.6f});  // by the bed, inside
    Door& door = *world.Find("Farmhouse Door")->GetComponent<Door>();
    if (door.isOpen) Use("Farmhouse Door");
    const int day = Day();
    Use("Bed");
    ASSERT_EQ(Day(), day + 1) << "the bed refused";
    Settle();
  }
  // The last night, to the gate and down the road.
  void OutOfTheFarm() {
    world.Run(1.5f);  // breakfast is eaten for the player
    Use("Lantern");
    Use("Farmhouse Door");
    PlayerTo(world.Find("Family Pile")->GetTransform().Position() + glm::vec3(0, 0.2f, -2.0f));
    Use("Family Pile");
    ASSERT_TRUE(Objectives().investigateNoise);
    world.Run(4.5f);
    Use("Farm Gate");
    PlayerTo({0, 0.1f, 31});
    PlayerTo({0, 0.1f, 36});
    ASSERT_TRUE(Objectives().farmGateOpened);
  }
  std::vector<int> DaysSetUp() {
    std::vector<int> days;
    for (const auto& day : world.Take("day")) days.push_back(day["number"]);
    return days;
  }

  testing_support::TestWorld world;
};

TEST_F(Playthrough, NineDaysOfChoresThenThePigManEndsItAndTheMenuReturns) {
  for (int day = 1; day <= 8; ++day) {
    SCOPED_TRACE("day " + std::to_string(day));
    ASSERT_EQ(Day(), day);
    DoTheDay();
    Sleep();
  }
  ASSERT_EQ(Day(), 9);
  EXPECT_THAT(DaysSetUp(), ::testing::ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9));
  OutOfTheFarm();
  PigManAI& pigMan = *world.Find("Pig Man")->GetComponent<PigManAI>();
  world.Run(pigMan.awakeningDelay + 0.5f);
  EXPECT_TRUE(pigMan.awakened);
  for (int second = 0; second < 30 && !pigMan.hasAttacked; ++second) world.Run(1.0f);  // down the road
  ASSERT_TRUE(pigMan.hasAttacked);
  world.Run(15.0f);
  EXPECT_TRUE(world.services.state.finishedGame);
  EXPECT_TRUE(GameState::hasKnowledge(world.settings));
  EXPECT_EQ(world.engine.CurrentSceneName(), "MainMenu");
  EXPECT_THAT(world.Problems(), ::testing::IsEmpty());
}

TEST_F(Playthrough, WithTheKnowledgeOfAnEndingTheBuriedHandgunKillsThePigMan) {
  GameState::hasKnowledge(world.settings, true);
  for (int day = 6; day <= 8; ++day) {  // the days that change the farm for the last night
    DayManager::instance->SetupDay(day);
    Settle();
  }
  DoTheDay();
  Sleep();
  ASSERT_EQ(Day(), 9);
  PlayerTo({-23, 0.1f, 21.5f});
  Use("Buried Treasure");
  Use("Handgun");
  ASSERT_TRUE(ItemManager::instance->hasGlock);
  OutOfTheFarm();
  EXPECT_EQ(ItemManager::instance->currentItemId, 3);  // in hand since the pile was investigated
  PigManAI& pigMan = *world.Find("Pig Man")->GetComponent<PigManAI>();
  world.Run(pigMan.awakeningDelay + 1.0f);
  // Aim down the road at it and shoot.
  host::Transform& camera = world.Find("Main Camera")->GetTransform();
  camera.LookAt(pigMan.GetTransform().Position() + glm::vec3(0, 1.25f, 0));
  GLOCK* glock = nullptr;
  for (host::SceneObject* object : world.Objects())
    if (object->ActiveInHierarchy())
      if (auto* gun = object->GetComponent<GLOCK>()) glock = gun;
  ASSERT_NE(glock, nullptr);
  glock->Shoot();
  EXPECT_TRUE(pigMan.killedPigman);
  world.Run(pigMan.endScreenDelay2 + pigMan.exitGameDelay2 + 3.5f);
  EXPECT_EQ(world.engine.CurrentSceneName(), "MainMenu");
}

}  // namespace
