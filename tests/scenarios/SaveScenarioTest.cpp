// The game saved at the start of a day and continued after a restart is the game that went on.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/platform/TempDir.h"
#include "scenarios/ScenarioRun.h"

namespace {

using nlohmann::json;
using testing_support::ScenarioRun;

// The headless view is 1280 x 720; script positions count from the bottom-left corner.
constexpr const char* kClickContinue = "at 1.0 mouse move 640 467\nat 1.2 mouse tap left\n";
constexpr const char* kClickStart = "at 1.0 mouse move 640 387\nat 1.2 mouse tap left\n";
constexpr double kMinute = 60.0;

std::vector<std::string> Options(const std::filesystem::path& data, std::vector<std::string> more = {}) {
  more.insert(more.end(), {"--data-dir", data.string()});
  return more;
}

const json* FindSave(const ScenarioRun& run, const std::string& action) {
  for (const json& event : run.events)
    if (event["type"] == "save" && event["action"] == action) return &event;
  return nullptr;
}

// What a player sees and hears in the minute after `from` (a save or restore event), timed from it.
// Left out: what only the restart itself does again (the scene load, its log lines, the day's
// transition screen), and the save events.
std::vector<std::string> MinuteAfter(const ScenarioRun& run, const json& from) {
  std::vector<std::string> out;
  bool after = false;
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
    json fields = event;
    fields.erase("t");
    fields.erase("frame");
    char at[32];
    std::snprintf(at, sizeof at, "%.2f ", t);
    out.push_back(at + fields.dump());
  }
  return out;
}

class SavedDay : public ::testing::TestWithParam<int> {};

TEST_P(SavedDay, ContinuingAfterARestartGivesTheFarmAndTheMinuteThatFollowed) {
  const int day = GetParam();
  host::testing::TempDir data;
  // The bot plays to the start of the day and lets go; the game saves and runs on untouched.
  const ScenarioRun played = ScenarioRun::Play(
      "", 400, "", 7, Options(data.Path(), {"--autoplay", "ending1", "--autoplay-stop-day", std::to_string(day)}));
  const json* saved = nullptr;
  for (const json& event : played.events)
    if (event["type"] == "save" && event["action"] == "saved" && event["day"] == day) saved = &event;
  ASSERT_NE(saved, nullptr) << played.terminal;
  ASSERT_TRUE(std::filesystem::exists(data / "save.json"));

  const ScenarioRun continued = ScenarioRun::Play("", 64, kClickContinue, 7, Options(data.Path()));
  ASSERT_EQ(continued.exitCode, 0) << continued.terminal;
  const json* restored = FindSave(continued, "restored");
  ASSERT_NE(restored, nullptr) << continued.eventText;
  EXPECT_EQ((*restored)["day"], day);
  EXPECT_EQ((*restored)["digest"], (*saved)["digest"]) << "the farm differs from the one saved";
  // The day opens with its transition screen again.
  bool screen = false;
  for (const json& event : continued.Of("screen"))
    screen |= event["name"] == "transition" && event["shown"] == true && event["day"] == day;
  EXPECT_TRUE(screen);
  EXPECT_EQ(continued.Of("day").size(), 0u) << "a continued day is not set up again";
  EXPECT_EQ(MinuteAfter(continued, *restored), MinuteAfter(played, *saved));
}

INSTANTIATE_TEST_SUITE_P(Days2To9, SavedDay, ::testing::Range(2, 10));

TEST(SavedGame, StartAsksBeforeItReplacesASaveAndANewGameRemovesIt) {
  host::testing::TempDir data;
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
  host::testing::TempDir data;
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

}  // namespace
