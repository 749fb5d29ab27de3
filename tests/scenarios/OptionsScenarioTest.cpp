// Whole-game runs with the options: a binding moved in the menu holds after a restart, English from
// the command line, and English for the run when the font cannot draw Chinese.
#include <fstream>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "host/platform/Logger.h"
#include "host/platform/SettingsStore.h"
#include "support/TempDir.h"
#include "scenarios/ScenarioRun.h"
#include "support/FarmRoutes.h"

namespace {

using testing_support::ScenarioRun;

// Main menu: the Options button (top right), the controls page, "use", then F; Esc leaves.
const char* const kBindUseToF = R"(
at 0.5 mouse move 1147 657
at 0.6 mouse tap left
at 0.8 key tap tab
at 0.9 key tap tab
at 1.0 key tap tab
at 1.1 key tap downArrow
at 1.2 key tap downArrow
at 1.3 key tap enter
at 1.5 key tap f
at 1.7 key tap escape
)";

// From the bed to the bread (as in the breakfast scenario), then KEY to take it and a click to eat it.
std::string ToTheBreadTakingWith(const std::string& key) {
  return std::string(testing_support::kFromTheBedToTheBread) + "at 6.0 key tap " + key + R"(
at 6.5 mouse tap left
)";
}

bool AteBreakfast(const ScenarioRun& run) {
  for (const auto& objective : run.Of("objective"))
    if (objective["name"] == "eatbreakfast") return true;
  return false;
}

TEST(OptionsScenario, UseBoundToFInTheMenuTakesTheBreadWithFAfterARestartAndENoLonger) {
  testing_support::TempDir folder;
  const std::vector<std::string> keep = {"--data-dir", (folder / "data").string()};
  const ScenarioRun menu = ScenarioRun::Play("", 2.0, kBindUseToF, 7, keep);
  ASSERT_EQ(menu.exitCode, 0) << menu.eventText;
  bool saved = false;
  for (const auto& setting : menu.Of("setting"))
    saved = saved || (setting["key"] == "Bindings" &&
                      setting["value"].get<std::string>().find("<Keyboard>/f") != std::string::npos);
  EXPECT_TRUE(saved) << menu.eventText;

  const ScenarioRun withF = ScenarioRun::Play("Game", 7.5, ToTheBreadTakingWith("f"), 7, keep);
  ASSERT_EQ(withF.exitCode, 0) << withF.eventText;
  EXPECT_TRUE(AteBreakfast(withF)) << withF.eventText;
  const ScenarioRun withE = ScenarioRun::Play("Game", 7.5, ToTheBreadTakingWith("e"), 7, keep);
  ASSERT_EQ(withE.exitCode, 0) << withE.eventText;
  EXPECT_FALSE(AteBreakfast(withE));
}

TEST(OptionsScenario, EnglishShowsTheTutorialAndTheTaskListAsWritten) {
  const ScenarioRun run = ScenarioRun::Play("Game", 16.0, "at 7.5 key tap q\n", 7, {"--language", "en"});
  ASSERT_EQ(run.exitCode, 0) << run.eventText;
  const std::vector<std::string> messages = run.Messages();
  const std::vector<std::string> tutorial = {"E to interact, left click to eat", "Q to see current tasks",
                                             "Esc to see controls"};
  EXPECT_EQ(messages, tutorial);
  const auto lists = run.Of("objectives");
  ASSERT_FALSE(lists.empty());
  EXPECT_EQ(lists[0]["text"], "Break Fast\nHarvest the Wheat (0/10)\nFeed the Pigs\nSlaughter a Pig\nVisit My Family");
  const auto screens = run.Of("screen");
  ASSERT_FALSE(screens.empty());
  EXPECT_EQ(screens[0]["text"], "Day 1");
}

TEST(OptionsScenario, AFontWithoutChineseGlyphsMeansEnglishForTheRunSaidOnce) {
  testing_support::TempDir folder;
  {
    host::Logger log;
    host::SettingsStore store(folder / "data", log);
    store.SetString("FontFile", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE(store.Save());
  }
  const std::vector<std::string> keep = {"--data-dir", (folder / "data").string()};
  const ScenarioRun menu = ScenarioRun::Play("", 1.0, "", 7, keep);
  ASSERT_EQ(menu.exitCode, 0) << menu.eventText;
  // The font is the machine's: the warning goes to the terminal and the log file, not the event stream.
  int warnings = 0;
  std::ifstream runLog(folder / "data" / "last-run.log");
  for (std::string line; std::getline(runLog, line);)
    if (line.find("[warning]") != std::string::npos && line.find("fonts-wqy-microhei") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1) << menu.eventText;
  const auto notices = menu.Of("notice");
  ASSERT_EQ(notices.size(), 1u) << menu.eventText;
  EXPECT_NE(notices[0]["text"].get<std::string>().find("fonts-wqy-microhei"), std::string::npos);
  // Not saved: the setting still says Chinese (absent), and the farm speaks English.
  host::Logger afterLog;
  host::SettingsStore after(folder / "data", afterLog);
  EXPECT_FALSE(after.Has("Language"));
  const ScenarioRun farm = ScenarioRun::Play("Game", 5.5, "", 7, keep);
  ASSERT_FALSE(farm.Messages().empty()) << farm.eventText;
  EXPECT_EQ(farm.Messages()[0], "E to interact, left click to eat");
}

}  // namespace
