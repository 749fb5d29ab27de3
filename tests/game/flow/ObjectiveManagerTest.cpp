/*
 * Drives the day's chores by name through CompleteObjective and checks the flags, the wheat count,
 * the objective text and the dayDone event that result. In the manager's fields, names such as
 * eatBreakfast say what the day requires, while ateBreakfast and its like say what has been done.
 * Dinner is kept apart from the other chores: DayObjectivesDone ignores it and ObjectivesDone
 * needs it. The final day replaces the list with a sequence of single objectives.
 */
#include <gtest/gtest.h>

#include "support/TestScenes.h"
#include "game/flow/ObjectiveManager.h"
#include "game/player/Interactable.h"

namespace {

using testing_support::TestScenes;
using testing_support::TestWorld;

// Loads the game scene for each test and counts how often dayDone is raised. The world is a
// member, so it already exists when SetUp runs, and the manager pointer is valid only once the
// scene has loaded.
class ObjectiveManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The event is static and the handler captures this fixture, so its id is kept for TearDown.
    doneId = ObjectiveManager::dayDone.Add([this] { ++dayDoneCount; });
    world.Load("Game");
    world.Step(1);
    objectives = ObjectiveManager::instance.Get();
  }
  // Without this the handler would stay in the static event, and a completion in a later test
  // would write to a fixture that no longer exists.
  void TearDown() override { ObjectiveManager::dayDone.Remove(doneId); }
  void Complete(std::initializer_list<const char*> names) {
    for (const char* name : names) objectives->CompleteObjective(name);
  }
  // Wheat appears three times because the target is 3 and each call adds one. Dinner is left out
  // on purpose; the tests that need it add it themselves.
  void CompleteChores() {
    Complete({"eatbreakfast", "wheat", "wheat", "wheat", "feedpigs", "slaughterpig", "visitfamily"});
  }

  TestWorld world{TestScenes()};
  ObjectiveManager* objectives = nullptr;
  host::StaticEvent<>::HandlerId doneId = 0;
  int dayDoneCount = 0;
};

// The first two names match once letter case is ignored; the other two match nothing. Only matches
// are reported, hence two events, and they carry the lower-case name.
TEST_F(ObjectiveManagerTest, NamesMatchInAnyLetterCaseAndUnknownOnesChangeNothing) {
  Complete({"FeedPigs", "EATBREAKFAST", "feed the pigs", ""});
  EXPECT_TRUE(objectives->fedPigs);
  EXPECT_TRUE(objectives->ateBreakfast);
  EXPECT_FALSE(objectives->slaughteredPig);
  const auto completed = world.Events("objective");
  ASSERT_EQ(completed.size(), 2u);
  EXPECT_EQ(completed[0]["name"], "feedpigs");
}

// The check runs after every call, whatever the name. The chores raise the event once, at the last
// of them; dinner raises it again, and so does a name that matches nothing, giving 3.
TEST_F(ObjectiveManagerTest, DayDoneIsRaisedByEveryCompletionOnceTheWorkIsDone) {
  CompleteChores();
  EXPECT_EQ(dayDoneCount, 1);
  EXPECT_TRUE(objectives->DayObjectivesDone());
  EXPECT_FALSE(objectives->ObjectivesDone());  // dinner is still required
  Complete({"eatdinner"});
  EXPECT_EQ(dayDoneCount, 2);
  EXPECT_TRUE(objectives->ObjectivesDone());
  Complete({"no such chore"});
  EXPECT_EQ(dayDoneCount, 3);
}

// The third wheat reaches the target of 3 and shuts the stalks. Reopening one by hand and adding a
// fourth shows that every wheat past the target shuts them again while the count goes on to 4.
TEST_F(ObjectiveManagerTest, WheatPastTheTargetKeepsCountingAndShutsTheFieldEachTime) {
  auto& stalk = *world.Object("Stalk 1").GetComponent<Interactable>();
  Complete({"wheat", "wheat"});
  EXPECT_TRUE(stalk.canInteract);
  Complete({"wheat"});
  EXPECT_FALSE(stalk.canInteract);
  stalk.canInteract = true;
  Complete({"wheat"});
  EXPECT_EQ(objectives->wheatCollected, 4);
  EXPECT_FALSE(stalk.canInteract);
}

// With a target of 0 the wheat count of 0 is already enough, so four chores finish the day and the
// text moves straight on to dinner.
TEST_F(ObjectiveManagerTest, NoWheatIsRequiredWithATargetBelowOne) {
  objectives->wheatTarget = 0;
  Complete({"eatbreakfast", "feedpigs", "slaughterpig", "visitfamily"});
  EXPECT_TRUE(objectives->DayObjectivesDone());
  EXPECT_EQ(objectives->GetCurrentObjectivesText(), "Eat Dinner");
}

// Unfinished chores are listed in a fixed order, one per line, and drop out as they are done.
// Dinner appears only when the list is empty, and sleep after dinner.
TEST_F(ObjectiveManagerTest, ObjectiveTextFollowsTheDay) {
  EXPECT_EQ(objectives->GetCurrentObjectivesText(), "吃早餐\n收割小麦 (0/3)\n给猪猪们喂食\n嘎一只猪猪\n探望墓地挚友");
  Complete({"eatbreakfast", "wheat", "feedpigs"});
  EXPECT_EQ(objectives->GetCurrentObjectivesText(), "收割小麦 (1/3)\n嘎一只猪猪\n探望墓地挚友");
  Complete({"wheat", "wheat", "slaughterpig", "visitfamily"});
  EXPECT_EQ(objectives->GetCurrentObjectivesText(), "Eat Dinner");
  Complete({"eatdinner"});
  EXPECT_EQ(objectives->GetCurrentObjectivesText(), "Go to Sleep");
  objectives->eatDinner = false;
  // Clears what was done but keeps what is required, so eatDinner stays false. With every
  // requirement then switched off, the text goes directly to sleep.
  objectives->InitialiseObjectives();
  objectives->wheatTarget = 0;
  objectives->eatBreakfast = objectives->feedPigs = objectives->slaughterPig = objectives->visitFamily = false;
  EXPECT_EQ(objectives->GetCurrentObjectivesText(), "Go to Sleep");
}

// Each step's text must be gone once its name is completed, so the order of this table is the
// order of the story. After the fourth step the text is empty.
TEST_F(ObjectiveManagerTest, FinalDayShowsOneObjectiveAtATimeThenNothing) {
  objectives->finalDayObjectives = true;
  const std::pair<const char*, const char*> steps[] = {{"investigatenoise", "Investigate the Noise"},
                                                       {"escapefarm", "Escape the Farm"},
                                                       {"gototown", "Head to Town"},
                                                       {"investigatetown", "Find Out What Happened"}};
  for (const auto& [name, text] : steps) {
    EXPECT_EQ(objectives->GetCurrentObjectivesText(), text);
    Complete({name});
  }
  EXPECT_EQ(objectives->GetCurrentObjectivesText(), "");
}

// The flags are filled first so that the reset has something to clear. investigateNoise is a
// completion flag and goes back to false, whereas eatBreakfast is a requirement and must stay
// true.
TEST_F(ObjectiveManagerTest, ResetKeepsRequirementsFinalDayAndTheGate) {
  objectives->finalDayObjectives = true;
  objectives->farmGateOpened = true;
  CompleteChores();
  Complete({"investigatenoise", "eatdinner"});
  objectives->InitialiseObjectives();
  EXPECT_TRUE(objectives->finalDayObjectives);
  EXPECT_TRUE(objectives->farmGateOpened);
  EXPECT_TRUE(objectives->eatBreakfast);
  EXPECT_FALSE(objectives->ateBreakfast || objectives->fedPigs || objectives->investigateNoise ||
               objectives->ateDinner);
  EXPECT_EQ(objectives->wheatCollected, 0);
}

}  // namespace
