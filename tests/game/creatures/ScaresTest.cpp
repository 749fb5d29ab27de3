// The scripted scares on the shipped farm: the empty pen, the door that opens by itself and the pig
// man by the bed (and after the chest's notes).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "support/TestWorld.h"
#include "game/creatures/PenScare.h"
#include "game/creatures/PigManBedScare.h"
#include "game/flow/ObjectiveManager.h"
#include "game/presentation/NotesController.h"
#include "game/world/Door.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/audio/AudioSource.h"

namespace {

// Each test switches on or approaches one scare itself, after the start-up sounds and objectives
// have been cleared from the capture.
class Scares : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Load("Game");
    world.Run(4.0f);  // past the morning's transition screen
    for (const char* type : {"sound", "objective"}) world.Take(type);
  }
  void PlayerTo(const glm::vec3& where) {
    world.Find("Player")->GetTransform().SetPosition(where);
    world.Run(0.1f);
  }
  // Gives the objectives completed since the last call, in order, and removes them from the
  // capture.
  std::vector<std::string> Completed() {
    std::vector<std::string> names;
    for (const auto& objective : world.Take("objective")) names.push_back(objective["name"]);
    return names;
  }
  // Sounds played by the source on the object named `source`.
  size_t SoundsFrom(const std::string& source) {
    // Takes every sound event, not just those of `source`, so asking about one object also
    // discards what the others played. Each comparison adds 0 or 1.
    size_t count = 0;
    for (const auto& sound : world.Take("sound")) count += sound["source"] == source;
    return count;
  }
  // Writes the flags directly instead of completing objectives one by one. The wheat count is set
  // to its target, whatever that is.
  void AllOfTheDayDone() {
    ObjectiveManager& objectives = *ObjectiveManager::instance;
    objectives.ateBreakfast = objectives.fedPigs = objectives.slaughteredPig = objectives.visitedFamily = true;
    objectives.ateDinner = true;
    objectives.wheatCollected = objectives.wheatTarget;
  }

  testing_support::TestWorld world;
};

TEST_F(Scares, TheEmptyPenCountsThePigChoresAndSendsFootstepsAcrossIt) {
  host::SceneObject& trigger = *world.Find("Pen Scare Trigger");
  PenScare& scare = *trigger.GetComponent<PenScare>();
  trigger.SetActive(true);  // the pigs inside are not the player
  world.Run(0.2f);
  EXPECT_FALSE(scare.triggered);

  PlayerTo(trigger.GetTransform().Position() - glm::vec3(0, 1.1f, 0));
  EXPECT_THAT(Completed(), ::testing::ElementsAre("feedpigs", "slaughterpig"));
  EXPECT_FALSE(scare.pigNoises->ActiveSelf());
  // PlayerTo has already used up to 0.1 s of the delay, so this ends at least 0.1 s early. The
  // next 0.2 s carry it past the start.
  world.Run(scare.footstepsStartDelay - 0.2f);
  EXPECT_EQ(SoundsFrom("Pen Footsteps"), 0u);
  world.Run(0.2f);
  EXPECT_EQ(SoundsFrom("Pen Footsteps"), 1u);
  world.Run(scare.travelDuration + 0.05f);
  EXPECT_LT(glm::length(scare.audioSource->GetTransform().Position() - scare.audioDestination->Position()), 1e-4f);

  // Leaving and coming back makes a second entry, which must neither count the chores again nor
  // replay the footsteps.
  PlayerTo({0, 0.1f, 0});
  PlayerTo(trigger.GetTransform().Position() - glm::vec3(0, 1.1f, 0));
  world.Run(scare.footstepsStartDelay + 0.5f);
  EXPECT_EQ(SoundsFrom("Pen Footsteps"), 0u);
  EXPECT_TRUE(Completed().empty());
}

TEST_F(Scares, TheDoorOpensByItselfOnlyOnceTheDayIsDoneAndWhileShut) {
  host::SceneObject& trigger = *world.Find("Door Scare Trigger");
  Door& door = *world.Find("Farmhouse Door")->GetComponent<Door>();
  trigger.SetActive(true);
  const glm::vec3 inside = trigger.GetTransform().Position() - glm::vec3(0, 1.1f, 0);
  PlayerTo(inside);
  EXPECT_FALSE(door.isOpen);
  EXPECT_TRUE(trigger.ActiveSelf());

  AllOfTheDayDone();
  // Steps 6 units away first, so that the return is a fresh entry now that the day is done.
  PlayerTo(inside + glm::vec3(0, 0, 6));
  PlayerTo(inside);
  EXPECT_TRUE(door.isOpen);
  EXPECT_FALSE(trigger.ActiveSelf());
}

TEST_F(Scares, TheFigureByTheBedVanishesHalfASecondAfterTheApproach) {
  host::SceneObject& scare = *world.Find("Pig Man Bed Scare");
  scare.SetActive(true);
  PlayerTo(scare.GetTransform().Position() + glm::vec3(0, 0.05f, 0));
  // With the 0.1 s from PlayerTo this makes 0.4 s, still short of the half second. The following
  // 0.2 s bring it to 0.6 s.
  world.Run(0.3f);
  EXPECT_TRUE(scare.ActiveSelf());
  world.Run(0.2f);
  EXPECT_FALSE(scare.ActiveSelf());
}

TEST_F(Scares, TheNoteScareShowsThePigManOnceBothChestNotesAreRead) {
  host::SceneObject& scareObject = *world.Find("Pig Man Note Scare");
  PigManBedScare& scare = *scareObject.GetComponent<PigManBedScare>();
  // One note alone must not set it off; the second, seen half a second later, does so within a
  // single frame.
  NotesController::instance->drawingSeen = true;
  world.Run(0.5f);
  EXPECT_FALSE(scare.pigMan->ActiveSelf());
  NotesController::instance->mapSeen = true;
  world.Run(1.0f / 60.0f);
  EXPECT_TRUE(scare.noteScareTriggered);
  EXPECT_TRUE(scare.pigMan->ActiveSelf());
  EXPECT_EQ(SoundsFrom("Pig Man Note Scare"), 1u);
  world.Run(scare.noteScareDisappearTime + 0.1f);
  EXPECT_FALSE(scareObject.ActiveSelf());
  // The first count emptied the capture, so 0 here means that the figure vanishes without another
  // sound.
  EXPECT_EQ(SoundsFrom("Pig Man Note Scare"), 0u);
}

}  // namespace
