// The game saved at the start of a day and continued after a restart is the game that went on.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "scenarios/ScenarioRun.h"

namespace {

using nlohmann::json;
using testing_support::ScenarioRun;

// The headless view is 1280 x 720; script positions count from the bottom-left corner.
constexpr const char* kClickContinue = "at 1.0 mouse move 640 467\nat 1.2 mouse tap left\n";
constexpr const char* kClickStart = "at 1.0 mouse move 640 387\nat 1.2 mouse tap left\n";
constexpr double kMinute = 60.0;
constexpr double kTransitionSeconds = 3.0;

std::vector<std::string> Options(const std::filesystem::path& data, std::vector<std::string> more = {}) {
  more.insert(more.end(), {"--data-dir", data.string()});
  return more;
}

const json* FindSave(const ScenarioRun& run, const std::string& action) {
  for (const json& event : run.events)
    if (event["type"] == "save" && event["action"] == action) return &event;
  return nullptr;
}

// The hover text on screen when `until` happened.
json HoverAt(const ScenarioRun& run, const json& until) {
  json hover = nullptr;
  for (const json& event : run.events) {
    if (&event == &until) break;
    if (event["type"] == "hover") hover = event["text"];
  }
  return hover;
}

// What a player sees and hears in the minute after `from` (a save or restore event), timed from it.
// Left out: the save events, the random pitch of sounds (below), and what only the restart does again as the day opens
// anew: the scene load and its log lines, the transition screen, the ambience that starts as it lifts, the hover text
// that was on screen at the save.
std::vector<std::string> MinuteAfter(const ScenarioRun& run, const json& from, const json& hoverShown) {
  std::vector<std::string> out;
  bool after = false;
  bool hoverRestated = false;
  const double start = from["t"].get<double>();
  for (const json& event : run.events) {
    if (&event == &from) {
      after = true;
      continue;
    }
    if (!after) continue;
    const double t = event["t"].get<double>() - start;
    if (t > kMinute) break;
    const std::string type = event["type"];
    if (type == "log" || type == "scene" || type == "save" || type == "autoplay" || type == "setting" ||
        type == "timescale" || type == "screen")
      continue;
    if (from["action"] == "restored") {
      if (type == "sound" && event["source"] == "Ambience" && t < kTransitionSeconds + 0.05) continue;
      if (type == "hover" && !hoverRestated && t < 0.05 && event["text"] == hoverShown) {
        hoverRestated = true;
        continue;
      }
    }
    json fields = event;
    fields.erase("t");
    fields.erase("frame");
    // The pigs' walking lives in the navigation service, not in the scene: after a restart they set off
    // again from where they stood, so their random draws come at other moments and a sound's random
    // pitch is not the same. What sounds, when, and how loud is.
    if (type == "sound") fields.erase("pitch");
    char at[32];
    std::snprintf(at, sizeof at, "%.2f ", t);
    out.push_back(at + fields.dump());
  }
  return out;
}

// The same input in both runs, `at` seconds after the save (or the restore): look at the list of
// tasks, walk, step aside, use what is in front. It starts once the restored day's transition screen
// has lifted, since the player cannot move under it.
std::string PlayerInput(double at) {
  const struct {
    double after;
    const char* what;
  } steps[] = {{3.3, "key tap q"}, {4.0, "key down w"},        {6.0, "key up w"},   {6.5, "key down a"},
               {7.5, "key up a"},  {8.0, "key tap e"},         {9.0, "key down w"}, {9.5, "key down leftShift"},
               {12.0, "key up w"}, {12.0, "key up leftShift"}, {13.0, "key tap e"}};
  std::string script;
  for (const auto& step : steps) {
    char line[96];
    std::snprintf(line, sizeof line, "at %.6f %s\n", at + step.after, step.what);
    script += line;
  }
  return script;
}

const json* SavedOn(const ScenarioRun& run, int day) {
  for (const json& event : run.events)
    if (event["type"] == "save" && event["action"] == "saved" && event["day"] == day) return &event;
  return nullptr;
}

void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::create_directories(to);
  std::filesystem::copy(from, to,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

class SavedDay : public ::testing::TestWithParam<int> {};

TEST_P(SavedDay, ContinuingAfterARestartGivesTheFarmAndTheMinuteThatFollowed) {
  const int day = GetParam();
  testing_support::TempDir data;
  const std::vector<std::string> bot = {"--autoplay", "ending1", "--autoplay-stop-day", std::to_string(day)};
  // The bot plays to the start of the day and lets go; the game saves there.
  const ScenarioRun reached = ScenarioRun::Play("", 400, "", 7, Options(data / "played", bot));
  const json* saved = SavedOn(reached, day);
  ASSERT_NE(saved, nullptr) << reached.terminal;
  ASSERT_TRUE(std::filesystem::exists(data / "played" / "save.json"));
  CopyFolder(data / "played", data / "probe");
  CopyFolder(data / "played", data / "continued");
  const double savedAt = (*saved)["t"];

  // A restart and Continue: the farm is the one saved, and the day opens again.
  const ScenarioRun probe = ScenarioRun::Play("", 8, kClickContinue, 7, Options(data / "probe"));
  const json* probed = FindSave(probe, "restored");
  ASSERT_NE(probed, nullptr) << probe.eventText;
  EXPECT_EQ((*probed)["day"], day);
  EXPECT_EQ((*probed)["digest"], (*saved)["digest"]) << "the farm differs from the one saved";
  EXPECT_EQ(probe.Of("day").size(), 0u) << "a continued day is not set up again";
  bool screen = false;
  for (const json& event : probe.Of("screen"))
    screen |= event["name"] == "transition" && event["shown"] == true && event["day"] == day;
  EXPECT_TRUE(screen) << "the day opens with its transition screen again";

  // The minute after, without and with the restart, with the same input from the player.
  // (A fresh folder: with a save there, Start would ask first and the day would come later.)
  const ScenarioRun played =
      ScenarioRun::Play("", savedAt + kMinute + 1, PlayerInput(savedAt), 7, Options(data / "played again", bot));
  const json* savedAgain = SavedOn(played, day);
  ASSERT_NE(savedAgain, nullptr);
  EXPECT_EQ((*savedAgain)["digest"], (*saved)["digest"]);
  const double restoredAt = (*probed)["t"];
  const ScenarioRun continued =
      ScenarioRun::Play("", restoredAt + kMinute + 1, std::string(kClickContinue) + PlayerInput(restoredAt), 7,
                        Options(data / "continued"));
  const json* restored = FindSave(continued, "restored");
  ASSERT_NE(restored, nullptr) << continued.eventText;
  const json hover = HoverAt(played, *savedAgain);
  const std::vector<std::string> without = MinuteAfter(played, *savedAgain, hover);
  EXPECT_GT(without.size(), 3u) << "the minute shows nothing to compare";
  EXPECT_EQ(MinuteAfter(continued, *restored, hover), without);
}

INSTANTIATE_TEST_SUITE_P(Days2To9, SavedDay, ::testing::Range(2, 10));

TEST(SavedGame, StartAsksBeforeItReplacesASaveAndANewGameRemovesIt) {
  testing_support::TempDir data;
  // A first run plays into day 1 until the save.
  const ScenarioRun first = ScenarioRun::Play("", 6, kClickStart, 7, Options(data.Path()));
  ASSERT_NE(FindSave(first, "saved"), nullptr) << first.eventText;
  ASSERT_TRUE(std::filesystem::exists(data / "save.json"));
  // Start now opens the question (the farm does not load); No keeps the save, Yes starts afresh.
  const std::string script = std::string(kClickStart) +
                             "at 2.0 mouse move 760 307\nat 2.2 mouse tap left\n"   // No
                             "at 3.0 mouse move 640 387\nat 3.2 mouse tap left\n"   // Start again
                             "at 4.0 mouse move 520 307\nat 4.2 mouse tap left\n";  // Yes
  const ScenarioRun second = ScenarioRun::Play("", 5, script, 7, Options(data.Path()));
  const auto scenes = second.Of("scene");
  ASSERT_EQ(scenes.size(), 2u) << second.eventText;
  EXPECT_GT(scenes[1]["t"].get<double>(), 4.1);
  EXPECT_NE(FindSave(second, "removed"), nullptr);
  EXPECT_EQ(second.Of("day").size(), 1u);
}

TEST(SavedGame, ASaveOfOtherContentIsSetAsideAndContinueIsNotOffered) {
  testing_support::TempDir data;
  std::filesystem::create_directories(data.Path());
  std::ofstream(data / "save.json") << R"({"version": 1, "content": "0000000000000000", "state": {"day": 3}})";
  const ScenarioRun run = ScenarioRun::Play("", 3, kClickContinue, 7, Options(data.Path()));
  ASSERT_EQ(run.exitCode, 0) << run.terminal;
  EXPECT_FALSE(std::filesystem::exists(data / "save.json"));
  EXPECT_TRUE(std::filesystem::exists(data / "save.json.unreadable-1"));
  bool warned = false;
  for (const json& line : run.Of("log"))
    warned |= line["level"] == "warning" &&
              line["text"].get<std::string>().find("made with other game content") != std::string::npos;
  EXPECT_TRUE(warned) << run.eventText;
  EXPECT_EQ(run.Of("scene").size(), 1u) << "the click where Continue would be loaded the farm";
}

// A run started straight in the farm (--scene Game) saves its day like any other, and Continue
// resumes it: the input manager that such a run keeps across loads is no part of the saved farm.
TEST(SavedGame, ADaySavedInARunStartedInTheFarmContinuesFromTheMenu) {
  testing_support::TempDir data;
  const ScenarioRun first = ScenarioRun::Play("Game", 5, "", 7, Options(data.Path()));
  ASSERT_NE(FindSave(first, "saved"), nullptr) << first.eventText;
  const ScenarioRun second = ScenarioRun::Play("", 3, kClickContinue, 7, Options(data.Path()));
  ASSERT_EQ(second.exitCode, 0) << second.terminal;
  EXPECT_EQ(FindSave(second, "set aside"), nullptr) << second.eventText;
  const json* restored = FindSave(second, "restored");
  ASSERT_NE(restored, nullptr) << second.eventText;
  EXPECT_EQ((*restored)["day"], 1);
  EXPECT_EQ((*restored)["digest"], (*FindSave(first, "saved"))["digest"]);
  const auto scenes = second.Of("scene");
  ASSERT_EQ(scenes.size(), 2u) << second.eventText;
  EXPECT_EQ(scenes[1]["name"], "Game");
  EXPECT_TRUE(std::filesystem::exists(data / "save.json"));
}

}  // namespace
