// The treasure box: each opening draws a mark between 30% and 70% of the maximum and starts empty;
// taps add 5% to 30%; the fill drains by LostSpeed per second of game time; reaching the mark asks
// for the rewarded video, closes the panel and lets game time run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdWorld.h"
#include "ads/PanelManager.h"
#include "ads/TreasureBoxManager.h"
#include "host/platform/NumberFormat.h"
#include "host/ui/Button.h"
#include "host/ui/Slider.h"

namespace {

using ads_testing::AdWorld;

// Each test begins with a freshly opened box. SetUp must step once before opening, because the
// manager closes the panel in its first frame and would undo an earlier opening.
class TreasureBox : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Load("AdMenu");
    world.Step(1);
    Open();
  }
  void Open() { world.Object("Ad Canvas").GetComponent<PanelManager>()->ShowBoxHanler(); }
  host::SceneObject& Panel() { return world.Object("Treasure Box Panel"); }
  TreasureBoxManager& Box() { return *Panel().GetComponent<TreasureBoxManager>(); }
  host::Slider& Fill() { return *world.Object("Box Slider").GetComponent<host::Slider>(); }
  void Tap() { world.Object("Tap Button").GetComponent<host::Button>()->Click(); }

  AdWorld world;
};

TEST_F(TreasureBox, EachOpeningStartsEmptyWithANewMarkWithinRange) {
  std::vector<float> marks;
  for (int opening = 0; opening < 30; ++opening) {
    // SetUp made the first opening. The later ones tap before closing, so there is a fill that the
    // next opening has to reset.
    if (opening > 0) {
      Tap();
      Panel().SetActive(false);
      Open();
    }
    EXPECT_FALSE(Box().IsFinish);
    EXPECT_EQ(Fill().MaxValue(), 100.0f);
    EXPECT_EQ(Fill().Value(), 0.0f);
    EXPECT_GE(Box().TriggerValue, 30.0f);
    EXPECT_LE(Box().TriggerValue, 70.0f);
    marks.push_back(Box().TriggerValue);
  }
  std::sort(marks.begin(), marks.end());
  // std::unique drops only neighbouring repeats, hence the sort. More than 20 different marks in
  // 30 openings shows that a new one is drawn each time, while leaving room for a few chance
  // repeats.
  EXPECT_GT(std::unique(marks.begin(), marks.end()) - marks.begin(), 20);
}

TEST_F(TreasureBox, TapsAddBetween5And30) {
  world.engine.Time().SetTimeScale(0.0f);  // no drain between taps
  world.Step(1);
  for (int tap = 0; tap < 20 && !Box().IsFinish; ++tap) {
    const float before = Fill().Value();
    Tap();
    EXPECT_GE(Box().randomIncrement, 5.0f);
    EXPECT_LE(Box().randomIncrement, 30.0f);
    // randomIncrement keeps the amount of the last tap, so the expected fill can be worked out
    // after the click.
    EXPECT_FLOAT_EQ(Fill().Value(), std::min(100.0f, before + Box().randomIncrement));
    world.Step(1);
  }
}

TEST_F(TreasureBox, DrainsBy2ASecondOfGameTimeAndStandsAtTimeScale0) {
  // The slider ends at 100, so this mark is out of reach; a drawn mark could lie below the 50 set
  // next and open the box.
  Box().TriggerValue = 200.0f;  // never opens here
  Fill().SetValue(50.0f);
  // Five seconds at 2 a second take the fill from 50 to 40.
  world.Run(5.0f);
  EXPECT_NEAR(Fill().Value(), 40.0f, 0.05f);
  world.engine.Time().SetTimeScale(0.0f);
  world.Run(5.0f);
  EXPECT_NEAR(Fill().Value(), 40.0f, 0.05f);
  world.engine.Time().SetTimeScale(1.0f);
  // The remaining 40 is used up after 20 s; the other 10 s show that the fill rests at 0.
  world.Run(30.0f);
  EXPECT_EQ(Fill().Value(), 0.0f);
}

TEST_F(TreasureBox, ReachingTheMarkAsksForTheVideoClosesThePanelAndRunsTime) {
  // Stopped time serves twice: nothing drains, so 14 taps of at least 5 are sure to reach a mark
  // of at most 70, and the scale of 1 found at the end must have been set by the box.
  world.engine.Time().SetTimeScale(0.0f);
  world.ClearEvents();
  int taps = 0;
  while (Panel().ActiveSelf() && taps < 30) {
    Tap();
    ++taps;
    world.Step(1);
  }
  EXPECT_GE(taps, 1);
  EXPECT_LE(taps, 14);  // 70 at 5 a tap
  EXPECT_FALSE(Panel().ActiveSelf());
  EXPECT_TRUE(Box().IsFinish);
  EXPECT_GE(Fill().Value(), Box().TriggerValue);
  EXPECT_EQ(world.engine.Time().TimeScale(), 1.0f);
  std::vector<nlohmann::ordered_json> ads;
  // Reads the events directly instead of through AdKinds(), because the extras are checked as
  // well.
  for (const auto& event : world.events.Captured())
    if (event["type"] == "ad") ads.push_back(event);
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0]["kind"], "rewardedVideo");
  EXPECT_EQ(ads[0]["extras"], nlohmann::ordered_json::array({""}));
  // Opening again starts over.
  Open();
  EXPECT_FALSE(Box().IsFinish);
  EXPECT_EQ(Fill().Value(), 0.0f);
}

TEST_F(TreasureBox, OpeningLogsTheMark) {
  // The number is written with FormatShortest so that it can match the log text exactly. The
  // increment is 0 because nothing has been tapped since SetUp opened the box, and that single
  // opening must give a single line.
  const std::string line = "TriggerValue: " + host::FormatShortest(Box().TriggerValue) + " randomIncrement: 0";
  int found = 0;
  for (const host::LogLine& logged : world.log.Captured())
    found += logged.text == line && logged.level == host::LogLevel::Plain;
  EXPECT_EQ(found, 1);
}

}  // namespace
