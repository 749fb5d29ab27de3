// Screens take the player's input: a press made while the pause menu is up uses nothing in the
// world, whichever device makes it, and the world answers again once the menu is closed; under the
// fade to the main menu the player does not walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenarios/ScenarioRun.h"
#include "support/TempDir.h"
#include "support/FarmRoutes.h"

namespace {

using testing_support::ScenarioRun;

const char* const kToTheBread = testing_support::kFromTheBedToTheBread;

// Index in the stream of the first event of `type` (with `name`, when given) after `from`, or -1.
int IndexOf(const ScenarioRun& run, const std::string& type, const std::string& name = "", int from = 0) {
  for (int i = from; i < static_cast<int>(run.events.size()); ++i) {
    const auto& event = run.events[static_cast<size_t>(i)];
    if (event["type"] == type && (name.empty() || event.value("name", "") == name)) return i;
  }
  return -1;
}

TEST(ModalScreenScenario, PressesWhileThePauseMenuIsUpUseNothingInTheWorld) {
  struct Case {
    const char* device;
    std::string presses;  // open the menu, press every world button, close it, take the bread
  };
  const std::vector<Case> cases = {
      {"keyboard and mouse",
       "at 5.8 key tap escape\nat 6.0 key tap e\nat 6.1 mouse tap left\nat 6.2 key tap r\n"
       "at 6.5 key tap escape\nat 6.8 key tap r\nat 7.0 key tap e\nat 7.3 mouse tap left\n"},
      {"gamepad",
       "at 5.8 gamepad tap start\nat 6.0 gamepad tap buttonNorth\nat 6.1 gamepad axis rightTrigger 1\n"
       "at 6.15 gamepad tap buttonWest\nat 6.2 gamepad axis rightTrigger 0\nat 6.5 gamepad tap start\n"
       "at 6.8 gamepad tap buttonWest\nat 7.0 gamepad tap buttonNorth\nat 7.3 gamepad tap buttonWest\n"},
  };
  for (const Case& c : cases) {
    const ScenarioRun run = ScenarioRun::Play("Game", 8.0, std::string(kToTheBread) + c.presses);
    ASSERT_EQ(run.exitCode, 0) << run.eventText;
    bool hoveredBread = false;
    for (const auto& hover : run.Of("hover")) hoveredBread |= hover["text"] == "拿起面包";
    ASSERT_TRUE(hoveredBread) << c.device;
    const int opened = IndexOf(run, "screen", "pause");
    ASSERT_GE(opened, 0) << c.device;
    const int closed = IndexOf(run, "screen", "pause", opened + 1);
    ASSERT_GT(closed, opened) << c.device;
    EXPECT_EQ(run.events[static_cast<size_t>(closed)]["shown"], false) << c.device;
    // Nothing was used while the menu was up; the first use is the press after it closed.
    const int used = IndexOf(run, "interact");
    ASSERT_GT(used, closed) << c.device << "\n" << run.eventText;
    EXPECT_EQ(run.events[static_cast<size_t>(used)]["object"], "Bread");
    EXPECT_EQ(run.Of("interact").size(), 1u) << c.device;
    // The item button after the menu closed found nothing in hand (the bread was not taken under
    // it); once taken, the same button eats it.
    EXPECT_GT(IndexOf(run, "objective", "eatbreakfast"), used) << c.device << "\n" << run.eventText;
    for (const auto& sound : run.Of("sound")) EXPECT_NE(sound["clip"], "glock") << c.device;
  }
}

TEST(ModalScreenScenario, LeavingForTheMainMenuKeepsThePlayerStillAndThePauseMenuShutUnderTheFade) {
  // Pause, choose the main menu (the lowest button), hold W and try Esc until the menu is back.
  const std::string script =
      "at 4.0 key tap escape\nat 4.3 mouse move 340 114\nat 4.5 mouse tap left\nat 4.6 key down w\n"
      "at 5.0 key tap escape\nat 8.5 key up w\n";
  const ScenarioRun run = ScenarioRun::Play("Game", 10.0, script);
  ASSERT_EQ(run.exitCode, 0) << run.eventText;
  const int faded = IndexOf(run, "screen", "fade");
  ASSERT_GE(faded, 0) << run.eventText;
  const int menu = IndexOf(run, "scene", "MainMenu");
  ASSERT_GT(menu, faded);
  EXPECT_EQ(IndexOf(run, "screen", "pause", faded), -1) << "the pause menu opened over the fade";
  for (int i = faded; i < menu; ++i) {
    const auto& event = run.events[static_cast<size_t>(i)];
    if (event["type"] == "sound") {
      EXPECT_NE(event["source"], "Player") << event.dump();  // no footstep
    }
  }
}

TEST(ModalScreenScenario, TheNewGameQuestionHoldsTheMenuUntilAnsweredAndEscSaysNo) {
  testing_support::TempDir data;
  const std::vector<std::string> options = {"--data-dir", (data / "settings").string()};
  // Start from the menu: the day is saved as it opens.
  ASSERT_EQ(ScenarioRun::Play("", 6.0, "at 1.0 mouse move 640 387\nat 1.2 mouse tap left\n", 7, options).exitCode, 0);
  // Start asks; a click on the edge of Continue that shows above the question does nothing; Esc
  // answers no; then Continue works. (Positions from the bottom-left of the 1280 x 720 view.)
  const std::string script =
      "at 1.0 mouse move 640 387\nat 1.2 mouse tap left\n"
      "at 1.6 mouse move 640 485\nat 1.8 mouse tap left\n"
      "at 2.4 key tap escape\n"
      "at 3.0 mouse move 640 467\nat 3.2 mouse tap left\n";
  const ScenarioRun run = ScenarioRun::Play("", 5.0, script, 7, options);
  ASSERT_EQ(run.exitCode, 0) << run.eventText;
  const auto scenes = run.Of("scene");
  ASSERT_EQ(scenes.size(), 2u) << run.eventText;
  EXPECT_EQ(scenes[1]["name"], "Game");
  EXPECT_GT(scenes[1]["t"].get<double>(), 3.1) << "the menu was used under the question";
  bool restored = false;
  for (const auto& save : run.Of("save")) restored |= save["action"] == "restored";
  EXPECT_TRUE(restored) << "Esc started a new game instead of keeping the saved one";
}

}  // namespace
