// The graves, the pile of remains and the buried treasure on the shipped farm, used through their
// bound actions and walked into with the player's body, with the real HUD, objectives and items.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"
#include "game/flow/DayManager.h"
#include "game/flow/GameState.h"
#include "game/flow/ObjectiveManager.h"
#include "game/player/Interactable.h"
#include "game/player/ItemManager.h"
#include "game/presentation/HUDController.h"
#include "game/world/Grave.h"
#include "game/world/GraveManager.h"
#include "game/world/GravePile.h"
#include "game/world/Treasure.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/audio/AudioSource.h"
#include "host/physics/Collider.h"

namespace {

// Fixture on the full "Game" scene that moves the player's body as well as pressing Interactables,
// because the graveyard and the pile also react to being walked into or out of.
class Graves : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Load("Game");
    world.Run(4.0f);  // past the morning's transition screen
    for (const char* type : {"sound", "objective", "message"}) world.Take(type);
  }

  // Uses at(), so an index beyond the graves throws instead of reading out of bounds.
  Grave& GraveAt(size_t i) { return *GraveManager::instance->graveObjects.at(i)->GetComponent<Grave>(); }
  Interactable& InteractableOf(const host::Component& component) { return *component.GetComponent<Interactable>(); }
  void Use(const host::Component& component) { InteractableOf(component).Interact(); }
  std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const auto& message : world.Take("message")) texts.push_back(message["text"]);
    return texts;
  }
  std::vector<std::string> Completed() {
    std::vector<std::string> names;
    for (const auto& objective : world.Take("objective")) names.push_back(objective["name"]);
    return names;
  }
  // Puts the player's body at `where` and lets the physics see it there.
  void PlayerTo(const glm::vec3& where) {
    world.Find("Player")->GetTransform().SetPosition(where);
    world.Run(0.1f);
  }
  template <class T>
  T& On(const std::string& name) {
    return *world.Find(name)->GetComponent<T>();
  }

  testing_support::TestWorld world;
};

TEST_F(Graves, AVisitShowsTheDaysMessageAndDayNineTheFallback) {
  const std::string fallback = "you shouldnt be reading this" + std::string(87, '.');
  // Day n reads entry n - 1, so days 1, 4 and 8 cover the first, a middle and the last message,
  // and day 9 has no entry left.
  for (int day : {1, 4, 8, 9}) {
    SCOPED_TRACE(day);
    DayManager::instance->currentDay = day;
    const std::string expected = day <= 8 ? GraveManager::instance->visitMessages[day - 1]
                                          : HUDController::Translate(fallback, world.services.language);
    // day % 4 picks graves 1, 0, 0 and 1, so the text is seen to depend on the day and not on
    // which grave is asked.
    EXPECT_EQ(GraveAt(day % 4).GetDailyMessage(), day <= 8 ? expected : fallback);
  }
  // Now through the real use: day 3 must show entry 2 on the HUD.
  DayManager::instance->currentDay = 3;
  Use(GraveAt(0));
  EXPECT_EQ(Messages(), std::vector<std::string>{GraveManager::instance->visitMessages[2]});
}

TEST_F(Graves, OneVisitADayClosesEveryGraveAndASecondDoesNothing) {
  Use(GraveAt(2));
  EXPECT_EQ(Completed(), std::vector<std::string>{"visitfamily"});
  for (size_t i = 0; i < GraveManager::instance->graveObjects.size(); ++i)
    EXPECT_FALSE(InteractableOf(GraveAt(i)).canInteract) << "grave " << i;
  // Called only to discard the first visit's message.
  Messages();
  // Calls the grave directly, past its closed Interactable, so the grave itself has to know that
  // today's visit is done.
  GraveAt(1).VisitFamily();
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(Completed().empty());
  DayManager::initialiseDay.Raise();
  EXPECT_TRUE(InteractableOf(GraveAt(1)).canInteract);
}

TEST_F(Graves, OnceDugUpWalkingIntoTheGraveyardCountsAsTheVisitAfterTheDelay) {
  GraveManager& graveyard = *GraveManager::instance;
  graveyard.ChangeGraveStates();
  EXPECT_FALSE(GraveAt(0).undug->ActiveSelf());
  EXPECT_TRUE(GraveAt(0).dug->ActiveSelf());
  // A dug-up grave can no longer be used, which leaves walking in as the way to complete the
  // visit.
  EXPECT_FALSE(InteractableOf(GraveAt(0)).canInteract);

  const glm::vec3 inside = graveyard.GetTransform().Position() + glm::vec3(0, 0.5f, 0.5f);
  PlayerTo(inside);
  EXPECT_EQ(Messages(), std::vector<std::string>{graveyard.desecrationMessage});
  // PlayerTo has already run 0.1 s inside the graveyard, so this stops 0.4 s short of the delay.
  // The next 0.6 s ends about 0.2 s past it.
  world.Run(graveyard.visitDelay - 0.5f);
  EXPECT_TRUE(Completed().empty());
  world.Run(0.6f);
  EXPECT_EQ(Completed(), std::vector<std::string>{"visitfamily"});

  // Leaves and enters again, then waits longer than the delay, to show that the second entry
  // starts neither the message nor the timer.
  PlayerTo(inside + glm::vec3(0, 0, -12));
  PlayerTo(inside);
  world.Run(graveyard.visitDelay + 1.0f);
  EXPECT_TRUE(Completed().empty());
  // Other messages may turn up during the wait, so only the desecration text is ruled out instead
  // of expecting none.
  for (const std::string& text : Messages()) EXPECT_NE(text, graveyard.desecrationMessage);
}

TEST_F(Graves, ThePileIsInvestigatedOnceByUseOrByLeavingItsVolume) {
  for (bool byWalkingAway : {false, true}) {
    SCOPED_TRACE(byWalkingAway);
    // Loads the scene again for each route, because the pile can be investigated only once per
    // world.
    world.Load("Game");
    world.Run(4.0f);
    host::SceneObject& pileObject = *world.Find("Family Pile");
    pileObject.SetActive(true);
    world.Run(0.1f);
    GravePile& pile = *pileObject.GetComponent<GravePile>();
    // Activating the pile is enough to start both sounds; no use is needed.
    EXPECT_TRUE(pile.squealSource->IsPlaying());
    EXPECT_TRUE(pile.fliesSource->IsPlaying());
    world.Take("message");
    world.Take("objective");
    const glm::vec3 at = pileObject.GetTransform().Position();
    // Stands the player inside the volume first, since the second route depends on leaving it.
    PlayerTo(at + glm::vec3(2.5f, 0.2f, 0));
    if (byWalkingAway)
      PlayerTo(at + glm::vec3(0, 0.2f, -8));
    else
      Use(pile);
    EXPECT_TRUE(pile.lookedAtPile);
    EXPECT_EQ(Messages(), std::vector<std::string>{pile.investigateMessage});
    EXPECT_EQ(Completed(), std::vector<std::string>{"investigatenoise"});
    // Only the squeal ends with the investigation; the flies stay with the pile.
    EXPECT_FALSE(pile.squealSource->IsPlaying());
    EXPECT_TRUE(pile.fliesSource->IsPlaying());
    EXPECT_FALSE(InteractableOf(pile).canInteract);

    // Tries both routes again, walking through the volume and calling LookAtPile directly, and
    // neither may complete the objective twice.
    PlayerTo(at + glm::vec3(2.5f, 0.2f, 0));
    PlayerTo(at + glm::vec3(0, 0.2f, -8));
    pile.LookAtPile();
    // Long enough for the follow-up message, which comes a few seconds after the investigation.
    world.Run(4.0f);
    EXPECT_TRUE(Completed().empty());
    EXPECT_THAT(Messages(), ::testing::Contains(pile.investigateMessage2));  // among the morning's tips
  }
}

TEST_F(Graves, AHandgunTakenBeforeTheInvestigationIsInHandWithTheFollowUp) {
  // Sets only the ownership flag, so the weapon is owned but not yet in hand.
  ItemManager::instance->hasGlock = true;
  host::SceneObject& pileObject = *world.Find("Family Pile");
  pileObject.SetActive(true);
  world.Run(0.1f);
  Use(*pileObject.GetComponent<GravePile>());
  // Brackets the follow-up at four seconds: at 3.9 s the weapon must not be in hand, at 4.1 s it
  // must be.
  world.Run(3.9f);
  EXPECT_NE(ItemManager::instance->currentItemId, 3);
  world.Run(0.2f);
  EXPECT_EQ(ItemManager::instance->currentItemId, 3);
}

TEST_F(Graves, TheTreasureIsDugOnceAndItsHandgunWantsAnEarlierEnding) {
  Treasure& treasure = On<Treasure>("Buried Treasure");
  Use(treasure);
  EXPECT_EQ(world.Take("sound").size(), 1u);
  EXPECT_TRUE(treasure.dug->ActiveSelf());
  // With its collider off, the dug spot no longer stands in front of what it uncovered.
  EXPECT_FALSE(treasure.thisCollider->Enabled());

  Interactable& handgun = *treasure.glock->GetComponent<Interactable>();
  // Looking twice shows that the refusal repeats and does not use up the weapon.
  for (int look = 0; look < 2; ++look) {
    handgun.Interact();
    EXPECT_EQ(Messages(), std::vector<std::string>{treasure.glockInspectMessage});
  }
  EXPECT_FALSE(ItemManager::instance->hasGlock);

  // Stored in the world's settings. It is the only thing changed between the refused and the
  // accepted use, so it alone must decide.
  GameState::hasKnowledge(world.settings, true);
  handgun.Interact();
  EXPECT_EQ(Messages(), std::vector<std::string>{treasure.glockPickupMessage});
  EXPECT_TRUE(ItemManager::instance->hasGlock);
  // The picked-up object reads as empty after a frame has passed, as with the harvested wheat.
  world.Run(1.0f / 60.0f);
  EXPECT_FALSE(treasure.glock);
}

}  // namespace
