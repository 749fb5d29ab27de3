// The bot plays the shipped game from the main menu to each ending and back, through the keyboard
// and mouse alone, and a seeded run repeats byte for byte.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/autoplay/AutoplayRun.h"

namespace {

using autoplay_testing::AutoplayRun;
using ::testing::HasSubstr;

// Objectives completed on each day, by name.
std::map<int, std::map<std::string, int>> ObjectivesByDay(const AutoplayRun& run) {
  std::map<int, std::map<std::string, int>> days;
  int day = 0;
  for (const auto& event : run.events) {
    if (event["type"] == "day") day = event["number"];
    if (event["type"] == "objective") ++days[day][event["name"].get<std::string>()];
  }
  return days;
}

std::vector<std::string> Names(const std::vector<nlohmann::json>& events, const char* field) {
  std::vector<std::string> names;
  for (const auto& event : events) names.push_back(event[field].get<std::string>());
  return names;
}

bool Shown(const AutoplayRun& run, const std::string& screen) {
  for (const auto& event : run.Of("screen"))
    if (event["name"] == screen && event["shown"] == true) return true;
  return false;
}

// What both endings share: Start on the menu, nine days with every chore done, the menu again, Quit.
void ExpectAWholeGame(const AutoplayRun& run) {
  EXPECT_THAT(Names(run.Of("scene"), "name"), ::testing::ElementsAre("MainMenu", "Game", "MainMenu"));
  std::vector<int> days;
  for (const auto& day : run.Of("day")) days.push_back(day["number"]);
  EXPECT_THAT(days, ::testing::ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9));
  const auto done = ObjectivesByDay(run);
  for (int day = 1; day <= 8; ++day) {
    SCOPED_TRACE("day " + std::to_string(day));
    ASSERT_TRUE(done.count(day));
    const auto& names = done.at(day);
    for (const char* chore : {"eatbreakfast", "feedpigs", "slaughterpig", "visitfamily", "eatdinner"})
      EXPECT_EQ(names.count(chore), 1u) << chore;
    EXPECT_EQ(names.count("wheat") ? names.at("wheat") : 0, 10);
  }
  ASSERT_TRUE(done.count(9));
  EXPECT_EQ(done.at(9).count("investigatenoise"), 1u);
  // The three letters of the mailbox were read (days 1, 3 and 5).
  int notes = 0;
  for (const auto& screen : run.Of("screen")) notes += screen["name"] == "note" && screen["shown"] == true;
  EXPECT_EQ(notes, 3);
  const auto steps = run.Steps();
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.front(), "start");
  EXPECT_THAT(steps, ::testing::Contains("goal:press Start"));
  EXPECT_THAT(steps, ::testing::Contains("goal:press Quit"));
  EXPECT_THAT(steps, ::testing::Not(::testing::Contains("failed")));
  const auto quits = run.Of("quit");
  ASSERT_EQ(quits.size(), 1u);
  EXPECT_EQ(quits[0]["reason"], "requested");  // the menu's Quit button
  EXPECT_THAT(run.terminal, HasSubstr("autoplay: done"));
}

TEST(Autoplay, PlaysTheWholeGameUntilThePigManCatchesItAndRepeatsItselfExactly) {
  const AutoplayRun run = AutoplayRun::Play(1, 7);
  ASSERT_EQ(run.exitCode, 0) << run.terminal;
  ExpectAWholeGame(run);
  EXPECT_TRUE(Shown(run, "end1"));
  EXPECT_FALSE(Shown(run, "end2"));
  EXPECT_THAT(run.Steps(), ::testing::Contains("goal:walk down the road"));
  EXPECT_THAT(run.Steps(), ::testing::Contains("ending"));

  const AutoplayRun again = AutoplayRun::Play(1, 7);
  ASSERT_EQ(again.exitCode, 0) << again.terminal;
  EXPECT_EQ(run.eventText.size(), again.eventText.size());
  EXPECT_TRUE(run.eventText == again.eventText) << "two runs with seed 7 wrote different event streams";
}

TEST(Autoplay, WithAnEndingAlreadyKnownDigsUpTheHandgunAndShootsThePigMan) {
  const AutoplayRun run = AutoplayRun::Play(2, 7);
  ASSERT_EQ(run.exitCode, 0) << run.terminal;
  ExpectAWholeGame(run);
  EXPECT_TRUE(Shown(run, "end2"));
  EXPECT_FALSE(Shown(run, "end1"));
  // The knowledge of an earlier ending is stored before the game starts.
  const auto settings = run.Of("setting");
  ASSERT_FALSE(settings.empty());
  EXPECT_EQ(settings[0]["key"], "HasKnowledge");
  EXPECT_EQ(settings[0]["value"], 1);
  for (const char* goal : {"goal:dig up the treasure", "goal:take the handgun", "goal:shoot the pig man"})
    EXPECT_THAT(run.Steps(), ::testing::Contains(goal));
  // The shovel, then one shot (the left button) and the pig man's death cry.
  std::vector<std::string> clips;
  for (const auto& sound : run.Of("sound"))
    if (sound["clip"] == "dig" || sound["clip"] == "shot" || sound["clip"] == "death") clips.push_back(sound["clip"]);
  EXPECT_THAT(clips, ::testing::ElementsAre("dig", "shot", "death"));
}

}  // namespace
