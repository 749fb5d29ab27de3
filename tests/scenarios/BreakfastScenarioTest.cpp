/*
 * Plays the Game scene for nine seconds from a timed input script and checks the events it
 * produced. The script adds its taps to a shared walking route, so it relies on the bread being
 * within reach by second 6.
 */
#include <gtest/gtest.h>

#include <string>

#include "scenarios/ScenarioRun.h"
#include "support/FarmRoutes.h"

namespace {

using testing_support::ScenarioRun;

// To the bread, take it (E) and eat it (left click), then ask for the day's tasks (Q).
const std::string kToTheBread = std::string(testing_support::kFromTheBedToTheBread) + R"(
at 6.0 key tap e
at 6.5 mouse tap left
at 7.5 key tap q
)";

TEST(BreakfastScenario, WalkingToTheBreadTakingAndEatingItCompletesBreakfast) {
  const ScenarioRun run = ScenarioRun::Play("Game", 9.0, kToTheBread);
  ASSERT_EQ(run.exitCode, 0) << run.eventText;
  bool steppedOnWood = false;
  // rfind from position 0 can match only at the start, making this a prefix test.
  for (const auto& sound : run.Of("sound")) steppedOnWood |= sound["clip"].get<std::string>().rfind("wood", 0) == 0;
  EXPECT_TRUE(steppedOnWood);
  bool hoveredBread = false;
  for (const auto& hover : run.Of("hover")) hoveredBread |= hover["text"] == "拿起面包";
  EXPECT_TRUE(hoveredBread);
  const auto completed = run.Of("objective");
  ASSERT_EQ(completed.size(), 1u) << run.eventText;
  EXPECT_EQ(completed[0]["name"], "eatbreakfast");
  const auto lists = run.Of("objectives");
  ASSERT_FALSE(lists.empty());
  // Breakfast is no longer listed, which needs the Q tap at 7.5 to follow the meal.
  EXPECT_EQ(lists[0]["text"], "收割小麦 (0/10)\n给猪猪们喂食\n嘎一只猪猪\n探望墓地挚友");
}

}  // namespace
