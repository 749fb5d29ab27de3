// The panel manager shows tips for 1.5 s, opens its treasure-box panel, asks for timed treasure-box
// ads on game time, and survives scene loads (each loaded copy with its own timer).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ads/AdWorld.h"
#include "ads/PanelManager.h"
#include "host/ui/Text.h"

namespace {

using ads_testing::AdWorld;
using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Timers start with the first frame, one step after load.
constexpr double kSlack = 2.5 / 60.0;

// The scene is loaded but not stepped, so a test can still change objects before the manager's
// first frame. Tests that need a started manager step once themselves.
class PanelManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { world.Load("AdMenu"); }
  PanelManager& Manager() { return *world.Object("Ad Canvas").GetComponent<PanelManager>(); }
  host::SceneObject& Tip() { return world.Object("Tip Text"); }
  // A marker stands for the hidden state, so a hidden tip can't be mistaken for one that is shown
  // with empty text.
  std::string TipShown() {
    return Tip().ActiveInHierarchy() ? Tip().GetComponent<host::Text>()->GetText() : "<hidden>";
  }

  AdWorld world;
};

// The second call doesn't restart the 1.5 s. The tip still shows at 1.0 + 0.45 = 1.45 s, and at
// 1.55 s the first call's hide has removed "second", which was on screen for only about half a
// second.
TEST_F(PanelManagerTest, ASecondTipReplacesTheTextAndTheFirstHideStillComes) {
  world.Step(1);
  Manager().ShowTipText("first");
  EXPECT_EQ(TipShown(), "first");
  world.Run(1.0f);
  Manager().ShowTipText("second");
  EXPECT_EQ(TipShown(), "second");
  world.Run(0.45f);
  EXPECT_EQ(TipShown(), "second");
  world.Run(0.1f);  // 1.5 s after the first call
  EXPECT_EQ(TipShown(), "<hidden>");
  EXPECT_EQ(Tip().GetComponent<host::Text>()->GetText(), "");
}

TEST_F(PanelManagerTest, TheTreasureBoxPanelStartsClosedAndOpensOnRequest) {
  host::SceneObject& panel = world.Object("Treasure Box Panel");
  panel.SetActive(true);  // a designer left it open: the first frame closes it
  world.Step(1);
  EXPECT_FALSE(panel.ActiveSelf());
  EXPECT_EQ(Manager().Opentation, 0);
  Manager().ShowBoxHanler();
  EXPECT_TRUE(panel.ActiveSelf());
  // Closed again, so that the second way of opening has something to do.
  panel.SetActive(false);
  Manager().ShowTreasureBox(true);
  EXPECT_TRUE(panel.ActiveSelf());
}

TEST_F(PanelManagerTest, TimedTreasureBoxAdsComeAfter180sThenEvery120s) {
  // Long enough for three requests, at 180, 300 and 420 s; the next would be due at 540 s.
  world.Run(421.0f);
  EXPECT_THAT(world.AdTimes("treasureBox"),
              ElementsAre(DoubleNear(180, kSlack), DoubleNear(300, kSlack), DoubleNear(420, kSlack)));
}

TEST_F(PanelManagerTest, TimedAdsWaitWhileGameTimeStands) {
  world.Run(100.0f);
  world.engine.Time().SetTimeScale(0.0f);
  world.Run(200.0f);
  EXPECT_THAT(world.AdTimes("treasureBox"), IsEmpty());
  world.engine.Time().SetTimeScale(1.0f);
  // Game time reaches 100 + 81 = 181 s, just past the 180 s needed, although 381 s have been run
  // in all.
  world.Run(81.0f);
  EXPECT_EQ(world.AdTimes("treasureBox").size(), 1u);
  EXPECT_NEAR(world.engine.Time().UnscaledTime() - world.engine.Time().Time(), 200.0, 0.1);
}

TEST_F(PanelManagerTest, WithoutTheTimerNoTimedAds) {
  // Set before the first frame, because the timer starts there.
  Manager().IsTimeBox = false;
  world.Run(200.0f);
  EXPECT_THAT(world.AdTimes("treasureBox"), IsEmpty());
}

TEST_F(PanelManagerTest, LoadingTheSceneAgainAddsAManagerWithItsOwnTimer) {
  world.Run(60.0f);
  world.engine.LoadScene("AdMenu");
  world.Step(1);
  EXPECT_EQ(world.ObjectsNamed("Ad Canvas").size(), 2u);
  // The first manager asks at 180 and 300 s. The second, loaded at 60 s, asks at 60 + 180 = 240
  // and 240 + 120 = 360 s. The run ends at about 361 s, before the first one's 420 s.
  world.Run(301.0f);
  EXPECT_THAT(world.AdTimes("treasureBox"), ElementsAre(DoubleNear(180, kSlack), DoubleNear(240, kSlack),
                                                        DoubleNear(300, kSlack), DoubleNear(360, kSlack)));
}

TEST_F(PanelManagerTest, AMissingEntryIsAnErrorNamingTheManager) {
  world.Step(1);
  // Cleared only after the first frame, so that ShowTipText is the call that meets the empty list.
  Manager().TipText.clear();
  try {
    Manager().ShowTipText("tip");
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "PanelManager on 'Ad Canvas': TipText has no entry 0");
  }
}

}  // namespace
