// The shipped main menu's ad hooks: the start button, the thanks panel after an ending, and the gift
// button's treasure box, which comes along into the farm.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"
#include "game/flow/GameState.h"
#include "ads/TreasureBoxManager.h"
#include "host/input/InputDevices.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"

namespace {

using testing_support::TestWorld;
using Kinds = std::vector<std::string>;

class MainMenuAds : public ::testing::Test {
 protected:
  // The flag is set before the load, so the menu finds it when it starts up; the half second then
  // gives the opening requests time to arrive.
  void Open(bool afterAnEnding) {
    world.services.state.finishedGame = afterAnEnding;
    world.Load("MainMenu");
    world.Run(0.5f);
  }
  Kinds TakeKinds() {
    Kinds kinds;
    for (const auto& event : world.Take("ad")) kinds.push_back(event["kind"]);
    return kinds;
  }
  // The name must belong to an object in the loaded scene that carries a Button, as neither lookup
  // is checked.
  void Click(const std::string& name) { world.Find(name)->GetComponent<host::Button>()->Click(); }

  TestWorld world;
};

TEST_F(MainMenuAds, AFirstVisitAsksForNothingUntilStart) {
  Open(false);
  EXPECT_THAT(TakeKinds(), ::testing::IsEmpty());
  Click("Start Button");
  EXPECT_EQ(TakeKinds(), Kinds{"interstitial"});
}

TEST_F(MainMenuAds, TheThanksPanelAsksAfterAnEnding) {
  Open(true);
  EXPECT_EQ(TakeKinds(), Kinds{"interstitial2"});
}

TEST_F(MainMenuAds, TheGiftOpensATranslatedTreasureBoxThatPaysOutAndStaysForTheFarm) {
  Open(false);
  host::SceneObject& panel = *world.Find("Treasure Box Panel");
  EXPECT_FALSE(panel.ActiveInHierarchy());
  Click("Gift Button");
  EXPECT_TRUE(panel.ActiveInHierarchy());
  EXPECT_EQ(panel.GetComponentInChildren<host::Text>()->GetText(), "点击打开宝箱！");
  // How many taps are needed depends on chance, so tapping goes on until the panel closes itself.
  // The cap of 30 makes a box that doesn't open fail the next check instead of looping forever.
  for (int tap = 0; tap < 30 && panel.ActiveSelf(); ++tap) {
    Click("Tap Button");
    world.Run(1.0f / 60.0f);
  }
  EXPECT_FALSE(panel.ActiveSelf());
  EXPECT_EQ(TakeKinds(), Kinds{"rewardedVideo"});

  Click("Start Button");
  world.Run(1.0f);
  ASSERT_EQ(world.engine.CurrentSceneName(), "Game");
  EXPECT_NE(world.Find("Ad Canvas"), nullptr);
  EXPECT_THAT(world.Problems(), ::testing::IsEmpty());
}

TEST_F(MainMenuAds, TheTreasureBoxIsOpaqueAndClosesWithItsButtonOrEscWithoutOpening) {
  Open(false);
  host::SceneObject& panel = *world.Find("Treasure Box Panel");
  EXPECT_FLOAT_EQ(panel.GetComponent<host::Image>()->color.a, 1.0f);
  // The first pass closes the box with its button, the second with Esc. Both use the same panel,
  // so the second also shows that a box closed unopened can be opened again.
  for (int way = 0; way < 2; ++way) {
    Click("Gift Button");
    world.Run(0.1f);
    ASSERT_TRUE(panel.ActiveSelf());
    // The result is dropped on purpose: the check after closing should see only what the closing
    // asks for.
    TakeKinds();
    if (way == 0) {
      Click("Close Button");
    } else {
      // Presses Escape on its first call only. The lambda keeps its own copy of sent between
      // calls, which is why it is mutable.
      const auto source = world.input.Devices().AddSource([sent = false](host::InputDevices& d) mutable {
        if (!sent) d.SetKey(host::Key::Escape, true);
        sent = true;
      });
      world.Run(0.1f);
      // The source doesn't let go of the key, so it is removed and the key released by hand;
      // otherwise Escape would still be down after this pass.
      world.input.Devices().Remove(source);
      world.input.Devices().SetKey(host::Key::Escape, false);
    }
    world.Run(0.1f);
    EXPECT_FALSE(panel.ActiveSelf()) << (way == 0 ? "close button" : "Esc");
    // This tells a dismissed box from one that paid out, since the panel ends up closed either
    // way.
    EXPECT_FALSE(panel.GetComponent<TreasureBoxManager>()->IsFinish);
    EXPECT_THAT(TakeKinds(), ::testing::IsEmpty());  // no rewarded video for a box left shut
    EXPECT_TRUE(world.Find("Start Button")->ActiveInHierarchy());
  }
}

}  // namespace
