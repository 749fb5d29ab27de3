// The ad buttons and panels ask for the ads their flags name, in order, at clicks and at opening and
// closing; the start control moves on to the next scene of the build order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AddBox_Btn.h"
#include "ads/AdWorld.h"
#include "ads/ShowAD_Btn.h"
#include "ads/ShowAD_Panel.h"
#include "host/ui/Button.h"

namespace {

using ads_testing::AdWorld;
using Kinds = std::vector<std::string>;

// Each test starts in AdMenu after one frame and with the captured events cleared, so AdKinds()
// holds only what the test itself set off.
class AdButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Load("AdMenu");
    world.Step(1);
    world.ClearEvents();
  }
  host::Button& ButtonOf(const std::string& name) { return *world.Object(name).GetComponent<host::Button>(); }

  AdWorld world;
};

// One combination of the three flags, with the kinds expected in order when the panel opens and
// when it closes.
struct PanelCase {
  bool showWhite;
  bool showBox;
  bool whenPanelClose;
  Kinds onOpen;
  Kinds onClose;
};

// ShowWhite chooses interstitial over interstitial2, ShowBox adds interstitial2 and treasureBox
// behind it, and WhenPanelClose adds one interstitial2 at closing. With all three set, opening
// gives interstitial, interstitial2, treasureBox and closing gives interstitial2.
TEST_F(AdButtons, PanelAsksOnOpeningAndClosingByItsFlags) {
  const std::vector<PanelCase> cases = {
      {false, false, false, {"interstitial2"}, {}},
      {true, false, false, {"interstitial"}, {}},
      {false, true, false, {"interstitial2", "interstitial2", "treasureBox"}, {}},
      {true, true, true, {"interstitial", "interstitial2", "treasureBox"}, {"interstitial2"}},
      {false, false, true, {"interstitial2"}, {"interstitial2"}},
  };
  host::SceneObject& panel = world.Object("Ad Panel");
  ShowAD_Panel& hook = *panel.GetComponent<ShowAD_Panel>();
  for (const PanelCase& c : cases) {
    // The flags are changed while the panel is closed, because the opening itself already has to
    // follow them. Each case leaves the panel closed for the next one.
    hook.ShowWhite = c.showWhite;
    hook.ShowBox = c.showBox;
    hook.WhenPanelClose = c.whenPanelClose;
    world.ClearEvents();
    panel.SetActive(true);
    EXPECT_EQ(world.AdKinds(), c.onOpen) << c.showWhite << c.showBox << c.whenPanelClose;
    world.ClearEvents();
    panel.SetActive(false);
    EXPECT_EQ(world.AdKinds(), c.onClose) << c.showWhite << c.showBox << c.whenPanelClose;
  }
}

TEST_F(AdButtons, AdButtonAsksForTheVariantItsFlagNames) {
  ShowAD_Btn& hook = *world.Object("Ad Button").GetComponent<ShowAD_Btn>();
  // The test doesn't set this field, so the value is the one the object has after loading.
  EXPECT_EQ(hook.customType, CustomType_E::设置签到);
  for (const auto& [white, kind] :
       std::vector<std::pair<bool, std::string>>{{true, "interstitial"}, {false, "interstitial2"}}) {
    // Changed after loading, and the very next click must follow it, so the flag can't be fixed
    // once at start.
    hook.isWhiteAD = white;
    world.ClearEvents();
    ButtonOf("Ad Button").Click();
    EXPECT_EQ(world.AdKinds(), Kinds{kind});
  }
}

TEST_F(AdButtons, BoxButtonAsksOnceAClickForEachEnabling) {
  AddBox_Btn& hook = *world.Object("Box Button").GetComponent<AddBox_Btn>();
  ButtonOf("Box Button").Click();
  EXPECT_EQ(world.AdKinds(), Kinds{"interstitial2"});
  for (int i = 0; i < 2; ++i) {
    hook.SetEnabled(false);
    hook.SetEnabled(true);
  }
  world.ClearEvents();
  ButtonOf("Box Button").Click();
  // Handlers add up: one from the load and two from the loop, so a single click now asks three
  // times.
  EXPECT_EQ(world.AdKinds(), Kinds(3, "interstitial2"));
  // Disabled, it still leaves its handlers on the button.
  hook.SetEnabled(false);
  world.ClearEvents();
  ButtonOf("Box Button").Click();
  EXPECT_EQ(world.AdKinds(), Kinds(3, "interstitial2"));
}

TEST_F(AdButtons, StartRequestsTheNextSceneThenTheTreasureBoxThenTheInterstitial) {
  // Clicked first to show that this button asks for no ad; the kinds found after the start click
  // are then all from that click.
  ButtonOf("Privacy Button").Click();
  EXPECT_THAT(world.AdKinds(), ::testing::IsEmpty());
  ButtonOf("Start Button").Click();
  EXPECT_EQ(world.AdKinds(), (Kinds{"treasureBox", "interstitial2"}));
  EXPECT_EQ(world.engine.CurrentSceneName(), "AdMenu");  // the load happens at the end of the frame
  world.Step(1);
  EXPECT_EQ(world.engine.CurrentSceneName(), "AdLevel");
  // The ad canvas with its manager came along.
  EXPECT_EQ(world.ObjectsNamed("Ad Canvas").size(), 1u);
  EXPECT_TRUE(world.ObjectsNamed("Start Button").empty());
}

}  // namespace
