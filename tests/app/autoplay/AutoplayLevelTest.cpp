// A change to the farm that leaves something the day needs out of the player's reach stops the bot
// with a reason that names it, instead of a run that wanders until someone notices.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/autoplay/AutoplayRun.h"
#include "support/TempDir.h"

namespace {

using autoplay_testing::AutoplayRun;
using ::testing::HasSubstr;

// The scene object with `id` anywhere in `objects` (children included), or null.
nlohmann::json* FindById(nlohmann::json& objects, const std::string& id) {
  for (auto& object : objects) {
    if (object.value("id", "") == id) return &object;
    if (object.contains("children"))
      if (nlohmann::json* found = FindById(object["children"], id)) return found;
  }
  return nullptr;
}

// The shipped content, copied, with the pen's stile built up into a piece of fence: the pen has no
// way in any more.
void CopyContentWithTheStileWalledUp(const std::filesystem::path& to) {
  std::filesystem::copy(PIGFARM_SOURCE_CONTENT_DIR, to, std::filesystem::copy_options::recursive);
  const std::filesystem::path scene = to / "scenes" / "Game.json";
  nlohmann::json game = nlohmann::json::parse(std::ifstream(scene));
  nlohmann::json* stile = FindById(game["objects"], "penStile");
  ASSERT_NE(stile, nullptr) << "the pen's stile is no longer called penStile in " << scene;
  (*stile)["transform"]["position"] = {11, 0.8, -5};
  (*stile)["transform"]["scale"] = {0.3, 1.6, 2};
  std::ofstream(scene) << game.dump(1);
}

TEST(AutoplayLevel, APenWithNoWayInStopsTheRunAndSaysWhatCannotBeReached) {
  testing_support::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(CopyContentWithTheStileWalledUp(dir / "content"));
  const AutoplayRun run = AutoplayRun::Play(1, 7, dir / "content");

  EXPECT_EQ(run.exitCode, 3) << run.terminal;
  // The reason names the goal, what is out of reach, where the player stood and what happened last.
  EXPECT_THAT(run.terminal, HasSubstr("autoplay gave up: cannot reach 'Pig Pen/Pig"));
  EXPECT_THAT(run.terminal, HasSubstr("goal: slaughter a pig"));
  EXPECT_THAT(run.terminal, HasSubstr("day 1"));
  EXPECT_THAT(run.terminal, HasSubstr("player at ("));
  EXPECT_THAT(run.terminal, HasSubstr("last events:"));
  const auto autoplay = run.Of("autoplay");
  ASSERT_FALSE(autoplay.empty());
  const auto& failed = autoplay.back();
  EXPECT_EQ(failed["step"], "failed");
  EXPECT_EQ(failed["goal"], "slaughter a pig");
  EXPECT_EQ(failed["day"], 1);
  EXPECT_THAT(failed["reason"].get<std::string>(), HasSubstr("cannot reach"));
  EXPECT_EQ(failed["position"].size(), 3u);
  const auto quits = run.Of("quit");
  ASSERT_EQ(quits.size(), 1u);
  EXPECT_EQ(quits[0]["reason"], "autoplay failed");
}

}  // namespace
