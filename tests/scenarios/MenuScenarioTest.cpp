#include <gtest/gtest.h>

#include "scenarios/ScenarioRun.h"

namespace {

using testing_support::ScenarioRun;

// The headless view is 1280 x 720; script positions count from the bottom-left corner.
TEST(MenuScenario, TheGameStartsAtTheMenuAndItsStartButtonLoadsTheFarm) {
  const ScenarioRun run = ScenarioRun::Play("", 3.0, "at 1.0 mouse move 640 387\nat 1.2 mouse tap left\n");
  ASSERT_EQ(run.exitCode, 0) << run.eventText;
  const auto scenes = run.Of("scene");
  ASSERT_EQ(scenes.size(), 2u) << run.eventText;
  EXPECT_EQ(scenes[0]["name"], "MainMenu");
  EXPECT_EQ(scenes[1]["name"], "Game");
  ASSERT_EQ(run.Of("day").size(), 1u);
}

}  // namespace
