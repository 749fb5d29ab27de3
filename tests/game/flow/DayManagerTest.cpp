/*
 * Follows the day schedule from game start to the step past day nine. The fixture subscribes to
 * the new-day event, loads the Game scene and lets tests advance through NextDay or the bed. Each
 * day's effects are then read from active objects, objective flags, the skybox, the log and the
 * captured events. Later days build on earlier ones, so the checks within a test depend on
 * advancing in order.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "support/TestScenes.h"
#include "game/creatures/PigAI.h"
#include "game/flow/DayManager.h"
#include "game/flow/ObjectiveManager.h"
#include "game/flow/PlayerBed.h"
#include "game/player/LanternPickup.h"
#include "game/player/Interactable.h"
#include "host/Transform.h"

namespace {

using testing_support::TestScenes;
using testing_support::TestWorld;

class DayManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Subscribed before the scene loads, so a new-day event raised during loading would be counted
    // too.
    newDays = DayManager::initialiseDay.Add([this] { ++raised; });
    world.Load("Game");
  }
  // The event is static and outlives the fixture, while the handler captures `this`; left
  // registered, it would run on a destroyed object in the next test.
  void TearDown() override { DayManager::initialiseDay.Remove(newDays); }

  glm::vec3 PlayerPosition() { return world.Object("Player").GetTransform().Position(); }
  bool Active(const std::string& name) { return world.Object(name).ActiveSelf(); }
  // Lists the days in the order they were set up, so a repeated or skipped day shows as well as a
  // wrong last one.
  std::vector<int> DaysSetUp() {
    std::vector<int> days;
    for (const auto& event : world.Events("day")) days.push_back(event["number"]);
    return days;
  }
  int ChosenPigs() {
    int chosen = 0;
    for (const char* name : {"Pig 1", "Pig 2", "Pig 3"})
      chosen += world.Object(name).GetComponent<PigAI>()->theChosenOne ? 1 : 0;
    return chosen;
  }
  // Plays through to the given day the way the schedule does.
  void AdvanceTo(int day) {
    while (DayManager::instance->currentDay < day) DayManager::instance->NextDay();
  }

  TestWorld world{TestScenes()};
  host::StaticEvent<>::HandlerId newDays = 0;
  int raised = 0;
};

TEST_F(DayManagerTest, GameStartSetsUpDayOneWithoutNewDayOrRespawn) {
  world.Step(1);
  EXPECT_EQ(DayManager::instance->currentDay, 1);
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(DaysSetUp(), std::vector<int>{1});
  EXPECT_FLOAT_EQ(PlayerPosition().x, 10.0f);  // not moved to the spawn point
  EXPECT_TRUE(Active("Letter 0"));
  EXPECT_EQ(world.renderSettings.skybox, "sky/night");  // the start-up preload holds night for a second
  // Runs past the second for which night is held, after which day one must have its own sky.
  world.Run(1.1f);
  EXPECT_EQ(world.renderSettings.skybox, "sky/day");
}

TEST_F(DayManagerTest, TutorialMessagesFollowAtFiveTenAndFifteenSeconds) {
  world.Run(15.1f);
  const auto messages = world.Events("message");
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0]["text"], "交互键 互动，吃键 食用食物");
  EXPECT_EQ(messages[1]["text"], "点击任务键查看当前任务");
  EXPECT_EQ(messages[2]["text"], "暂停键 查看控制");
  // The tolerance of 0.05 s is three frames at 60 per second.
  EXPECT_NEAR(messages[0]["t"].get<double>(), 5.0, 0.05);
  EXPECT_NEAR(messages[2]["t"].get<double>(), 15.0, 0.05);
}

TEST_F(DayManagerTest, SleepingOnDayOneRaisesNewDayOnceAndRunsDayTwo) {
  world.Step(1);
  auto& objectives = *ObjectiveManager::instance;
  // Wheat is completed three times because it is a counted objective. Together these entries
  // finish day one, dinner included, before the player goes to bed.
  for (const char* name :
       {"eatbreakfast", "wheat", "wheat", "wheat", "feedpigs", "slaughterpig", "visitfamily", "eatdinner"})
    objectives.CompleteObjective(name);
  world.Object("Bed").GetComponent<PlayerBed>()->Sleep();
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(DayManager::instance->currentDay, 2);
  EXPECT_EQ(DaysSetUp(), (std::vector<int>{1, 2}));
  EXPECT_LT(glm::distance(PlayerPosition(), glm::vec3(1, 1, 2)), 1e-4f);
  EXPECT_FALSE(objectives.ateBreakfast);
  EXPECT_EQ(world.renderSettings.skybox, "sky/day");
}

TEST_F(DayManagerTest, DayTableSwitchesWhatEachDayChanges) {
  world.Step(1);
  AdvanceTo(3);
  EXPECT_EQ(ChosenPigs(), 1);
  EXPECT_TRUE(world.Object("Pig 2").GetComponent<PigAI>()->activated);
  EXPECT_TRUE(Active("Letter 1"));
  // The log numbers pigs from 0 while their names start at 1, so if Pig 2 is the chosen one the
  // expected text ends in 1. With none chosen the lambda gives -1.
  EXPECT_EQ(world.LogCount("Successfully chosen pig " + std::to_string([&] {
                             for (int i = 0; i < 3; ++i)
                               if (world.Object("Pig " + std::to_string(i + 1)).GetComponent<PigAI>()->theChosenOne)
                                 return i;
                             return -1;
                           }())),
            3);

  AdvanceTo(4);
  EXPECT_EQ(ChosenPigs(), 3);
  EXPECT_EQ(world.LogCount("Successfully activated all pigs"), 3);
  EXPECT_TRUE(Active("Pig Tracks"));
  EXPECT_FALSE(Active("Farmhand Door"));
  EXPECT_TRUE(Active("Farmhand Door Open"));
  EXPECT_FALSE(world.Object("Farmhand Door Open").GetComponent<Interactable>()->canInteract);

  AdvanceTo(5);
  EXPECT_TRUE(Active("Door Scare"));
  EXPECT_TRUE(Active("Pen Scare"));
  EXPECT_FALSE(Active("Pig 1"));
  EXPECT_FALSE(Active("Wheatfield Head"));
  EXPECT_TRUE(Active("Letter 2"));
  EXPECT_TRUE(Active("Letter 0"));  // letters are never taken away

  AdvanceTo(6);
  auto& objectives = *ObjectiveManager::instance;
  EXPECT_TRUE(Active("Pig Pile"));
  EXPECT_FALSE(Active("Pen Scare"));
  // With these chores already marked as done, the day can still be finished although the pigs are
  // gone.
  EXPECT_TRUE(objectives.fedPigs && objectives.slaughteredPig);
  EXPECT_FALSE(objectives.visitedFamily);

  AdvanceTo(7);
  EXPECT_FALSE(Active("Cross"));
  EXPECT_TRUE(objectives.fedPigs && objectives.slaughteredPig);

  AdvanceTo(8);
  EXPECT_TRUE(objectives.visitedFamily && objectives.fedPigs && objectives.slaughteredPig);
  EXPECT_TRUE(DayManager::instance->pigManBedScareTonight);
  EXPECT_FALSE(Active("Bed Scare"));
  // Day eight starts with the family visit and both pig chores done, so breakfast and three lots
  // of wheat are all that is left. The last of them switches the scare on.
  for (const char* name : {"eatbreakfast", "wheat", "wheat", "wheat"}) objectives.CompleteObjective(name);
  EXPECT_TRUE(Active("Bed Scare"));  // armed by the end of the day's work
  EXPECT_EQ(world.renderSettings.skybox, "sky/night");
}

TEST_F(DayManagerTest, DayNineStartsAtNightAndEatsBreakfastASecondLater) {
  world.Step(1);
  AdvanceTo(9);
  auto& objectives = *ObjectiveManager::instance;
  EXPECT_EQ(world.renderSettings.skybox, "sky/night");
  EXPECT_TRUE(objectives.finalDayObjectives);
  EXPECT_TRUE(LanternPickup::instance->canPickUp);
  EXPECT_FALSE(objectives.ateBreakfast);
  // Breakfast is completed by a call one second into the day, hence false before this run and true
  // after it.
  world.Run(1.05f);
  EXPECT_TRUE(objectives.ateBreakfast);

  // Every earlier advance has raised the event too, so the check is made against the count so far.
  // Day ten must still raise it and move the player, though no day is set up.
  const int before = raised;
  DayManager::instance->NextDay();
  EXPECT_EQ(DayManager::instance->currentDay, 10);
  EXPECT_EQ(raised, before + 1);
  EXPECT_EQ(DaysSetUp().back(), 9);  // nothing more to set up
  EXPECT_LT(glm::distance(PlayerPosition(), glm::vec3(1, 1, 2)), 1e-4f);
}

TEST_F(DayManagerTest, ChoosePigWithoutPigsDoesNothingAndWithOnePigAlwaysChoosesIt) {
  world.Step(1);
  for (const char* name : {"Pig 1", "Pig 2", "Pig 3"}) world.Object(name).SetActive(false);
  DayManager::instance->ChoosePig();
  // The index counts active pigs: with none there is nothing to log, and with Pig 3 alone that pig
  // becomes index 0.
  EXPECT_EQ(world.LogCount("Successfully chosen pig 0"), 0);
  world.Object("Pig 3").SetActive(true);
  // Five calls in a row must all pick the one pig left, so a choice that could miss it would lower
  // the count below.
  for (int i = 0; i < 5; ++i) DayManager::instance->ChoosePig();
  EXPECT_TRUE(world.Object("Pig 3").GetComponent<PigAI>()->theChosenOne);
  EXPECT_EQ(world.LogCount("Successfully chosen pig 0"), 5);
}

}  // namespace
