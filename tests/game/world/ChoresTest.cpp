// The trough, the wheat and the stew pot on the shipped farm, used the way the player's interaction
// uses them (their bound actions), with the real HUD, objectives, items and sounds.
#include <gtest/gtest.h>

#include <string>

#include "support/TestWorld.h"
#include "game/creatures/PigGore.h"
#include "game/flow/DayManager.h"
#include "game/flow/ObjectiveManager.h"
#include "game/player/Interactable.h"
#include "game/player/ItemManager.h"
#include "game/presentation/HUDController.h"
#include "game/world/PigTrough.h"
#include "game/world/Stew.h"
#include "game/world/Wheat.h"
#include "game/world/WheatManager.h"
#include "host/SceneObject.h"
#include "host/Transform.h"

namespace {

// Fixture on the full "Game" scene. Its helpers press Interactables directly, so neither aim nor
// distance matters, and they read results from the captured events.
class Chores : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Load("Game");
    world.Run(0.1f);
    // Take also empties what it returns, so dropping the start-up events here lets the tests count
    // exactly from zero.
    for (const char* type : {"sound", "objective", "message"}) world.Take(type);
  }

  template <class T>
  T& On(const std::string& name) {
    host::SceneObject* object = world.Find(name);
    // Throwing with the object's name makes a renamed scene object a readable test failure instead
    // of a null dereference.
    if (!object || !object->GetComponent<T>()) throw std::runtime_error("no such component on '" + name + "'");
    return *object->GetComponent<T>();
  }
  ObjectiveManager& Objectives() { return *ObjectiveManager::instance; }
  Interactable& InteractableOf(const host::Component& component) { return *component.GetComponent<Interactable>(); }
  // Uses the object under the crosshair: its first or second action, as Interaction does.
  void Use(host::Component& component) { InteractableOf(component).Interact(); }
  // Writes the chore state straight into the manager rather than calling CompleteObjective, and
  // leaves dinner open because the stew tests are about reaching it.
  void DayChoresDone() {
    ObjectiveManager& objectives = Objectives();
    objectives.ateBreakfast = objectives.fedPigs = objectives.slaughteredPig = objectives.visitedFamily = true;
    objectives.wheatCollected = objectives.wheatTarget;
  }
  std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const auto& message : world.Take("message")) texts.push_back(message["text"]);
    return texts;
  }

  testing_support::TestWorld world;
};

TEST_F(Chores, FeedingRaisesTheSlopOnceAndANewDayEmptiesTheTrough) {
  PigTrough& trough = On<PigTrough>("Trough");
  // Copied by value before the use, so it stays the reference height for both the rise and the
  // reset.
  const glm::vec3 empty = trough.startPos->Position();
  Use(trough);
  ASSERT_EQ(world.Take("sound").size(), 1u);
  const auto completed = world.Take("objective");
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_EQ(completed[0]["name"], "feedpigs");
  EXPECT_FALSE(InteractableOf(trough).canInteract);
  // Distance divided by speed is the time the rise takes; the extra 0.05 s covers the rounding to
  // whole frames.
  world.Run(trough.slopRiseDist / trough.slopSpeed + 0.05f);
  EXPECT_NEAR(trough.SLOP->Position().y, empty.y + trough.slopRiseDist, 1e-4f);

  DayManager::initialiseDay.Raise();
  // No frame runs after the event, so the slop must drop back inside the handler itself.
  EXPECT_NEAR(trough.SLOP->Position().y, empty.y, 1e-4f);
  EXPECT_TRUE(InteractableOf(trough).canInteract);
}

TEST_F(Chores, TheTroughOfPigsAlreadyFedOnlyStopsOffering) {
  PigTrough& trough = On<PigTrough>("Trough");
  const glm::vec3 before = trough.SLOP->Position();
  // The chore is marked done without the trough knowing, so it still offers itself. The use must
  // then close it and leave slop, sound and objective alone.
  Objectives().fedPigs = true;
  Use(trough);
  world.Run(0.5f);
  EXPECT_TRUE(world.Take("sound").empty());
  EXPECT_TRUE(world.Take("objective").empty());
  EXPECT_EQ(trough.SLOP->Position(), before);
  EXPECT_FALSE(InteractableOf(trough).canInteract);
}

TEST_F(Chores, ASlopWithNoRiseStandsAtItsMarkInTheFrameOfTheUse) {
  PigTrough& trough = On<PigTrough>("Trough");
  trough.slopRiseDist = 0.0f;
  // Starts the slop one unit above its mark; if the use did nothing, the comparison below would
  // fail. With no rise to cover, it must stand at the mark without waiting for a frame.
  trough.SLOP->SetPosition(trough.startPos->Position() + glm::vec3(0, 1, 0));
  Use(trough);
  EXPECT_EQ(trough.SLOP->Position(), trough.startPos->Position());
}

TEST_F(Chores, OnTheFinalDayANewDayLeavesTheTroughShut) {
  PigTrough& trough = On<PigTrough>("Trough");
  Use(trough);
  // Set only after the feeding, so the trough is already shut when the new day arrives and the
  // handler has to choose not to reopen it.
  Objectives().finalDayObjectives = true;
  DayManager::initialiseDay.Raise();
  EXPECT_FALSE(InteractableOf(trough).canInteract);
}

TEST_F(Chores, HarvestingStopsAtTheTargetAndOnlyTheStalksLeftComeBack) {
  WheatManager& field = *WheatManager::instance;
  const int target = Objectives().wheatTarget;
  // The test uses target + 1 stalks and then reads the one at index target, so the field must hold
  // at least one more than the target.
  ASSERT_GT(static_cast<int>(field.wheatObjects.size()), target);
  // Runs one past the target on purpose: with a target of 3 it uses stalks 0 to 3, and the last
  // use must add neither a sound nor a count.
  for (int i = 0; i <= target; ++i) Use(*field.wheatObjects[i]->GetComponent<Wheat>());
  EXPECT_EQ(world.Take("sound").size(), static_cast<size_t>(target));
  EXPECT_EQ(Objectives().wheatCollected, target);
  // A harvested stalk reads as empty once a frame has passed. The list keeps its slots, so index
  // target still names the spare stalk.
  world.Run(1.0f / 60.0f);
  for (int i = 0; i < target; ++i) EXPECT_FALSE(field.wheatObjects[i]) << "stalk " << i;
  host::SceneObject& leftOver = *field.wheatObjects[target];
  EXPECT_FALSE(InteractableOf(*leftOver.GetComponent<Wheat>()).canInteract);  // the day's wheat is in

  DayManager::initialiseDay.Raise();
  EXPECT_TRUE(InteractableOf(*leftOver.GetComponent<Wheat>()).canInteract);
  // The new day reopens what is still standing but must not bring back the harvested stalks.
  for (int i = 0; i < target; ++i) EXPECT_FALSE(field.wheatObjects[i]);
}

TEST_F(Chores, NoHarvestOnTheFinalDay) {
  Objectives().finalDayObjectives = true;
  Wheat& stalk = *WheatManager::instance->wheatObjects[0]->GetComponent<Wheat>();
  Use(stalk);
  // Gives a wrongly harvested stalk the frame it would need to vanish, so the check below can
  // notice it.
  world.Run(1.0f / 60.0f);
  EXPECT_TRUE(WheatManager::instance->wheatObjects[0]);
  EXPECT_TRUE(world.Take("sound").empty());
  EXPECT_EQ(Objectives().wheatCollected, 0);
}

TEST_F(Chores, TheStewRefusesUntilTheChoresAreDoneAndOnTheFinalDay) {
  Stew& stew = On<Stew>("Stew Pot");
  Use(stew);
  EXPECT_EQ(Messages(), std::vector<std::string>{stew.earlyText});
  // A refusal leaves the pot usable, so the player can come back to it later the same day.
  EXPECT_TRUE(InteractableOf(stew).canInteract);
  // With the chores complete, the final-day flag is the only reason left to refuse.
  DayChoresDone();
  Objectives().finalDayObjectives = true;
  Use(stew);
  EXPECT_EQ(Messages(),
            std::vector<std::string>{HUDController::Translate("Now's not the time...", world.services.language)});
  EXPECT_FALSE(stew.stewObject->ActiveSelf());
}

TEST_F(Chores, CookingThenTakingTheBowlPutsTheStewInHandAndThePotOffersNothingMore) {
  Stew& stew = On<Stew>("Stew Pot");
  DayChoresDone();
  Use(stew);
  EXPECT_EQ(world.Take("sound").size(), 1u);
  EXPECT_TRUE(stew.stewObject->ActiveSelf());
  EXPECT_TRUE(stew.fireObject->ActiveSelf());
  EXPECT_FALSE(InteractableOf(stew).canInteract);
  // Just past the cooking time: the fire is out, the stew stays visible, and the pot opens again
  // with its second prompt.
  world.Run(stew.stewCookTime + 0.1f);
  EXPECT_FALSE(stew.fireObject->ActiveSelf());
  EXPECT_TRUE(stew.stewObject->ActiveSelf());
  EXPECT_TRUE(InteractableOf(stew).canInteract);
  EXPECT_EQ(InteractableOf(stew).messageId, 1);

  Use(stew);
  // Taking the bowl hides the stew in the pot and closes the pot in the same call, before any
  // frame runs.
  EXPECT_FALSE(stew.stewObject->ActiveSelf());
  EXPECT_FALSE(InteractableOf(stew).canInteract);
  EXPECT_EQ(ItemManager::instance->currentItemId, 1);

  DayManager::initialiseDay.Raise();
  // The new day must reset both ids along with canInteract, or the pot would offer the bowl before
  // anything was cooked.
  EXPECT_TRUE(InteractableOf(stew).canInteract);
  EXPECT_EQ(InteractableOf(stew).messageId, 0);
  EXPECT_EQ(InteractableOf(stew).interactId, 0);
}

// The pot stays the target while it is looked at: a use while the stew cooks starts nothing again, and
// one after the bowl is taken and eaten puts no second bowl in hand.
TEST_F(Chores, ThePotClosedToUseDoesNothingWhenUsedAgain) {
  Stew& stew = On<Stew>("Stew Pot");
  DayChoresDone();
  Use(stew);
  world.Take("sound");
  world.Run(stew.stewCookTime / 2);
  Use(stew);
  EXPECT_TRUE(world.Take("sound").empty()) << "the cooking started again";
  // The two halves add up to the cooking time plus 0.1 s. Had the second use restarted the
  // cooking, the stew would be due only at one and a half cooking times, and the pot would still
  // be closed here.
  world.Run(stew.stewCookTime / 2 + 0.1f);
  EXPECT_TRUE(InteractableOf(stew).canInteract) << "the stew was not ready when first cooked";
  Use(stew);
  // Eating empties the hand, so an item found there after the next use could only be a second
  // bowl.
  ItemManager::instance->UseItem();
  ASSERT_TRUE(ObjectiveManager::instance->ateDinner);
  Use(stew);
  EXPECT_FALSE(ItemManager::instance->currentItem);
  EXPECT_FALSE(stew.stewObject->ActiveSelf());
}

TEST_F(Chores, WithTheCarcassPileThereIsNoStewAndThePileOffersToBeEaten) {
  Stew& stew = On<Stew>("Stew Pot");
  world.Find("Carcass Pile")->SetActive(true);
  // The pile sets its static instance once it is active and a frame has run; the refusal below
  // depends on it.
  world.Run(1.0f / 60.0f);
  ASSERT_TRUE(PigGore::instance);
  // Rules out unfinished chores as the cause, so the message must come from the pile.
  DayChoresDone();
  // Tried twice to show that the refusal neither closes the pot nor uses up its message.
  for (int attempt = 0; attempt < 2; ++attempt) {
    Use(stew);
    EXPECT_EQ(Messages(), std::vector<std::string>{stew.pigPileText});
    EXPECT_TRUE(InteractableOf(stew).canInteract);
    EXPECT_FALSE(stew.stewObject->ActiveSelf());
  }
  // The pile's own Interactable has moved to its second message and second action, which make it
  // the meal in place of the stew.
  EXPECT_EQ(PigGore::instance->interactable->messageId, 1);
  EXPECT_EQ(PigGore::instance->interactable->interactId, 1);
}

}  // namespace
