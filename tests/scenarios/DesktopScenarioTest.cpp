// The shipped farm played from a desktop and from a touch screen: the active device, the pause menu
// over the day's transition screen, the day label, the ambience and what the terminal shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenarios/ScenarioRun.h"

namespace {

using testing_support::ScenarioRun;

// Both the source and the clip prefix must match, so the player's other sounds, and the same clips
// from other sources, don't count as steps. The event must carry both keys, because operator[] on
// a const json does not check for a missing one.
bool IsFootstep(const nlohmann::json& sound) {
  const std::string clip = sound["clip"];
  return sound["source"] == "Player" &&
         (clip.starts_with("wood") || clip.starts_with("stone") || clip.starts_with("earth"));
}

TEST(DesktopScenario, TheActiveDeviceFollowsTheLastInputAndTouchStartsWithTouch) {
  const std::string script =
      "at 4 key tap w\n"
      "at 5 touch 1 down 640 360\nat 5.1 touch 1 up\n"
      "at 6 gamepad tap buttonSouth\n"
      "at 7 mouse move 700 400\n";
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> devices;
  };
  // The list holds one entry per change, not per input. On the desktop keyboardMouse is already
  // active, so the key at 4 s adds nothing and four entries remain; with --touch that same key is
  // a change, which makes five.
  for (const Case& c : {Case{{}, {"keyboardMouse", "touch", "gamepad", "keyboardMouse"}},
                        Case{{"--touch"}, {"touch", "keyboardMouse", "touch", "gamepad", "keyboardMouse"}}}) {
    const ScenarioRun run = ScenarioRun::Play("Game", 8.0, script, 7, c.options);
    ASSERT_EQ(run.exitCode, 0) << run.eventText;
    std::vector<std::string> devices;
    for (const auto& input : run.Of("input")) devices.push_back(input["device"]);
    EXPECT_EQ(devices, c.devices) << (c.options.empty() ? "desktop" : "--touch");
  }
}

TEST(DesktopScenario, PausingDuringTheTransitionKeepsThePlayerBehindIt) {
  // Open and close the pause menu behind the black screen, then try to walk until it lifts.
  const std::string script = "at 0.5 key tap escape\nat 1 key tap escape\nat 1.2 key down w\nat 6 key up w\n";
  const ScenarioRun run = ScenarioRun::Play("Game", 6.0, script);
  ASSERT_EQ(run.exitCode, 0) << run.eventText;
  // Stays at -1 if the transition screen is never hidden, so the check below fails instead of
  // comparing steps with a meaningless time.
  double lifted = -1.0;
  for (const auto& screen : run.Of("screen"))
    if (screen["name"] == "transition" && screen["shown"] == false) lifted = screen["t"];
  // The screen normally lifts at about 3 s; an earlier time would mean that opening and closing
  // the pause menu cut it short.
  ASSERT_GT(lifted, 2.9);
  int steps = 0, stepsBehind = 0;
  for (const auto& sound : run.Of("sound"))
    if (IsFootstep(sound)) {
      ++steps;
      stepsBehind += sound["t"].get<double>() < lifted;
    }
  EXPECT_EQ(stepsBehind, 0);
  // Without this, a run with no footsteps at all would pass the check above.
  EXPECT_GT(steps, 0);  // once the screen lifts, the held key walks
}

TEST(DesktopScenario, TheTransitionScreenNamesTheDay) {
  const ScenarioRun run = ScenarioRun::Play("Game", 1.0);
  ASSERT_EQ(run.exitCode, 0) << run.eventText;
  const auto screens = run.Of("screen");
  ASSERT_FALSE(screens.empty());
  EXPECT_EQ(screens[0]["name"], "transition");
  EXPECT_EQ(screens[0]["day"], 1);
  EXPECT_EQ(screens[0]["text"], "第 1 天");
}

TEST(DesktopScenario, TheDayAmbienceStartsOnceWhenTheScreenLifts) {
  const ScenarioRun run = ScenarioRun::Play("Game", 8.0);
  ASSERT_EQ(run.exitCode, 0) << run.eventText;
  std::vector<double> starts;
  // The oneShot test leaves out single plays of the same clip.
  for (const auto& sound : run.Of("sound"))
    if (sound["clip"] == "day" && sound["oneShot"] == false) starts.push_back(sound["t"]);
  // Must stop the test on failure, since the next line reads starts[0].
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_NEAR(starts[0], 3.0, 0.05);
}

TEST(DesktopScenario, ANormalStartPrintsNoErrorLineAndVerboseShowsTheProgressNotes) {
  const ScenarioRun quiet = ScenarioRun::Play("Game", 2.0);
  ASSERT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(quiet.terminal.find("[error]"), std::string::npos) << quiet.terminal;
  EXPECT_EQ(quiet.terminal.find("[info]"), std::string::npos) << quiet.terminal;
  bool noteStreamed = false;
  // The progress note is logged at error level, so it reaches the event stream even in a quiet
  // run, while the terminal holds it back until --verbose is given.
  for (const auto& line : quiet.Of("log")) noteStreamed |= line["level"] == "error" && line["text"] == "初始化操作界面";
  EXPECT_TRUE(noteStreamed);

  const ScenarioRun verbose = ScenarioRun::Play("Game", 2.0, "", 7, {"--verbose"});
  ASSERT_EQ(verbose.exitCode, 0);
  EXPECT_NE(verbose.terminal.find("[error] 初始化操作界面"), std::string::npos) << verbose.terminal;
}

}  // namespace
