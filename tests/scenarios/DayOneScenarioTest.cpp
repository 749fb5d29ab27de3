/*
 * Plays the Game scene through ScenarioRun and checks the opening of day one, the pause menu and
 * repeatability under a seed. Each test runs for a fixed time, with or without a timed script, and
 * then picks events by kind with Of or compares the whole event text.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/TestWorld.h"
#include "scenarios/ScenarioRun.h"

namespace {

using testing_support::ScenarioRun;

TEST(DayOneScenario, TheFarmOpensBehindTheTransitionAndTeachesTheControls) {
  const ScenarioRun run = ScenarioRun::Play("Game", 16.0);
  ASSERT_EQ(run.exitCode, 0) << run.eventText;
  ASSERT_EQ(run.Of("day").size(), 1u);
  EXPECT_EQ(run.Of("day")[0]["number"], 1);
  const auto screens = run.Of("screen");
  ASSERT_GE(screens.size(), 2u);
  EXPECT_EQ(screens[0]["name"], "transition");
  EXPECT_EQ(screens[1]["name"], "transition");
  EXPECT_EQ(screens[1]["shown"], false);
  EXPECT_NEAR(screens[1]["t"].get<double>(), 3.0, 0.05);
  EXPECT_EQ(run.Messages(),
            (std::vector<std::string>{"交互键 互动，吃键 食用食物", "点击任务键查看当前任务", "暂停键 查看控制"}));
  // An error line is accepted only when IsProgressNote recognises its text.
  for (const auto& line : run.Of("log"))
    EXPECT_TRUE(line["level"] != "error" || testing_support::IsProgressNote(line["text"])) << line.dump();
}

TEST(DayOneScenario, EscapeOpensAndClosesThePauseMenu) {
  const ScenarioRun run = ScenarioRun::Play("Game", 8.0, "at 4 key tap escape\nat 6 key tap escape\n");
  ASSERT_EQ(run.exitCode, 0) << run.eventText;
  std::vector<std::pair<bool, double>> pauses;
  for (const auto& screen : run.Of("screen"))
    if (screen["name"] == "pause") pauses.emplace_back(screen["shown"], screen["t"]);
  ASSERT_EQ(pauses.size(), 2u);
  EXPECT_TRUE(pauses[0].first);
  EXPECT_FALSE(pauses[1].first);
  // The script taps at 4 and 6, so its own clock keeps running during the pause; otherwise the
  // second tap would never come and the menu would stay open.
  EXPECT_DOUBLE_EQ(pauses[0].second, pauses[1].second);  // game time stood still in between
  const auto scales = run.Of("timescale");
  ASSERT_GE(scales.size(), 2u);
  // Counts from the end, so scale changes before the pause do not matter.
  EXPECT_EQ(scales[scales.size() - 2]["value"], 0.0);
  EXPECT_EQ(scales.back()["value"], 1.0);
}

TEST(Determinism, ASeededRunWritesTheSameEventsEveryTime) {
  const std::string script =
      "at 4 key down w\nat 5 key up w\nat 5.5 key tap q\nat 7 key tap escape\nat 8 key tap escape\n";
  const ScenarioRun first = ScenarioRun::Play("Game", 12.0, script, 42);
  const ScenarioRun second = ScenarioRun::Play("Game", 12.0, script, 42);
  ASSERT_EQ(first.exitCode, 0);
  // Keeps two runs that wrote almost nothing from passing as equal.
  ASSERT_GT(first.events.size(), 10u);
  EXPECT_EQ(std::hash<std::string>{}(first.eventText), std::hash<std::string>{}(second.eventText));
  EXPECT_EQ(first.eventText, second.eventText);
}

}  // namespace
