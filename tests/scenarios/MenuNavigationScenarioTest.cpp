// The menus with the keyboard or a gamepad alone: the main menu starts the game, the pause menu
// resumes and opens the options, the new-game question starts on its safe answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenarios/ScenarioRun.h"
#include "support/TempDir.h"

namespace {

using testing_support::ScenarioRun;

std::vector<std::string> Screens(const ScenarioRun& run) {
  std::vector<std::string> shown;
  for (const auto& screen : run.Of("screen"))
    if (screen["name"] != "transition")
      shown.push_back(screen["name"].get<std::string>() + (screen["shown"] == true ? " up" : " down"));
  return shown;
}

TEST(MenuNavigationScenario, AGamepadOrTheKeyboardAloneGetsFromTheMenuToTheFarmAndThroughThePauseMenu) {
  struct Case {
    const char* device;
    std::string script;
  };
  // Select and press Start; in the farm pause, select Resume, step up to the sliders above it and back
  // down, and press it; pause again, step down to Options, press it, leave it, close the menu.
  const std::vector<Case> cases = {
      {"gamepad",
       "at 1.0 gamepad tap buttonSouth\nat 1.3 gamepad tap buttonSouth\n"
       "at 6.0 gamepad tap start\nat 6.2 gamepad tap dpadDown\nat 6.3 gamepad tap dpadUp\nat 6.4 gamepad tap "
       "dpadDown\nat 6.6 gamepad tap buttonSouth\n"
       "at 7.0 gamepad tap start\nat 7.2 gamepad axis leftStickY -1\nat 7.3 gamepad axis leftStickY 0\n"
       "at 7.4 gamepad tap dpadDown\nat 7.6 gamepad tap buttonSouth\nat 7.8 gamepad tap buttonEast\nat 8.0 gamepad tap "
       "start\n"},
      {"keyboard",
       "at 1.0 key tap downArrow\nat 1.3 key tap enter\n"
       "at 6.0 key tap escape\nat 6.2 key tap downArrow\nat 6.3 key tap upArrow\nat 6.4 key tap downArrow\n"
       "at 6.6 key tap enter\n"
       "at 7.0 key tap escape\nat 7.2 key tap downArrow\nat 7.4 key tap downArrow\nat 7.6 key tap space\n"
       "at 7.8 key tap escape\nat 8.0 key tap escape\n"},
  };
  for (const Case& c : cases) {
    const ScenarioRun run = ScenarioRun::Play("", 9.0, c.script);
    ASSERT_EQ(run.exitCode, 0) << run.eventText;
    const auto scenes = run.Of("scene");
    ASSERT_EQ(scenes.size(), 2u) << c.device << "\n" << run.eventText;
    EXPECT_EQ(scenes[1]["name"], "Game");
    EXPECT_EQ(Screens(run), (std::vector<std::string>{"pause up", "pause down", "pause up", "options up",
                                                      "options down", "pause down"}))
        << c.device;
  }
}

TEST(MenuNavigationScenario, TheNewGameQuestionStartsOnNo) {
  testing_support::TempDir data;
  const std::vector<std::string> options = {"--data-dir", (data / "settings").string()};
  ASSERT_EQ(ScenarioRun::Play("", 6.0, "at 1.0 mouse move 640 387\nat 1.2 mouse tap left\n", 7, options).exitCode, 0);
  // With a save the menu starts on Continue: step down to Start, press it, then press twice.
  const std::string script =
      "at 1.0 gamepad tap dpadDown\nat 1.2 gamepad tap dpadDown\nat 1.4 gamepad tap buttonSouth\n"
      "at 1.6 gamepad tap buttonSouth\nat 1.8 gamepad tap buttonSouth\n";
  const ScenarioRun run = ScenarioRun::Play("", 3.0, script, 7, options);
  ASSERT_EQ(run.exitCode, 0) << run.eventText;
  ASSERT_EQ(run.Of("ad").size(), 1u) << "Start was not pressed";  // its button asks for an ad
  EXPECT_EQ(run.Of("scene").size(), 1u) << "the save was replaced by a new game";
  bool removed = false;
  for (const auto& save : run.Of("save")) removed |= save["action"] == "removed";
  EXPECT_FALSE(removed) << run.eventText;
}

}  // namespace
