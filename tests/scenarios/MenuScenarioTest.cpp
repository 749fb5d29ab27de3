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

// A headless run records a link's address and opens no browser.
TEST(MenuScenario, AHeadlessRunRecordsALinkInsteadOfOpeningIt) {
  const ScenarioRun run = ScenarioRun::Play("", 2.0, "at 1.0 mouse move 1170 60\nat 1.2 mouse tap left\n");
  ASSERT_EQ(run.exitCode, 0) << run.eventText;
  int recorded = 0;
  for (const auto& line : run.Of("log")) {
    const std::string text = line["text"];
    if (text.find("requested; not opened") != std::string::npos) ++recorded;
    EXPECT_EQ(text.find("cannot open address"), std::string::npos) << text;
  }
  EXPECT_EQ(recorded, 1) << run.eventText;
}

}  // namespace
