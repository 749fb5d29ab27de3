/*
 * Drives the HUD of a small test scene through its public calls and checks what reaches the screen
 * texts, the master mixer, the time scale, the pointer and the event log. Each test gets a fresh
 * world with the Game scene loaded and one frame stepped, which leaves it behind the opening
 * transition screen. Tests that need a free player or a captured pointer therefore run about 3.1 s
 * first. Timed behaviour is checked from both sides, once shortly before the expected moment and
 * once shortly after.
 */
#include <gtest/gtest.h>

#include "support/TestScenes.h"
#include "game/flow/DayManager.h"
#include "game/flow/GameState.h"
#include "game/flow/ObjectiveManager.h"
#include "game/player/Look.h"
#include "game/player/Movement.h"
#include "game/presentation/HUDController.h"
#include "host/AssetStore.h"
#include "host/audio/AudioMixer.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"

namespace {

using testing_support::TestScenes;
using testing_support::TestWorld;

class HUDControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Load("Game");
    world.Step(1);
    // A raw pointer to the Game scene's HUD, null until the scene is loaded. The fade tests do not
    // touch it again once they have moved on to MainMenu.
    hud = HUDController::instance.Get();
  }
  // The "<hidden>" result keeps an inactive text apart from one that is active but empty; the
  // final day test relies on that difference. The named object must carry a Text component.
  std::string Shown(const std::string& name) {
    auto& object = world.Object(name);
    return object.ActiveInHierarchy() ? object.GetComponent<host::Text>()->GetText() : "<hidden>";
  }
  float MixerVolume() {
    float decibels = 0;
    world.engine.Assets().Get<host::AudioMixer>("audio/mixers/Master").GetFloat("Volume", decibels);
    return decibels;
  }
  // True only with both switches on, so a false result means that at least one of them is off, not
  // necessarily both.
  bool PlayerFree() { return Movement::instance->movementEnabled && Look::instance->lookEnabled; }

  TestWorld world{TestScenes()};
  HUDController* hud = nullptr;
};

TEST_F(HUDControllerTest, SceneOpensBehindTheTransitionScreenWithThePlayerFrozen) {
  EXPECT_TRUE(world.Object("Transition").ActiveSelf());
  EXPECT_FALSE(PlayerFree());
  EXPECT_EQ(Shown("Message"), "<hidden>");
  EXPECT_EQ(Shown("Hover"), "<hidden>");
  world.Run(3.05f);
  EXPECT_FALSE(world.Object("Transition").ActiveSelf());
  EXPECT_TRUE(PlayerFree());
  EXPECT_TRUE(world.cursor.WantsCapture());
}

TEST_F(HUDControllerTest, MessagesAreTranslatedThroughTheTableAndHoverTextsAreNot) {
  // The lookup needs the exact text: "It's locked" lacks the full stops of its row and passes
  // through unchanged, and the row of 87 full stops matches only with that very count.
  const std::pair<std::string, std::string> cases[] = {
      {"I'm hungry...", "我饿了..."},
      {"It's locked", "It's locked"},  // row 8 without its full stops
      {"Go to Sleep", "睡觉"},
      {"you shouldnt be reading this" + std::string(87, '.'), "你不该读这个" + std::string(87, '.')},
  };
  for (const auto& [text, shown] : cases) {
    hud->ShowMessage(text);
    EXPECT_EQ(Shown("Message"), shown);
  }
  hud->EnableInteractionText("I'm hungry...");
  EXPECT_EQ(Shown("Hover"), "I'm hungry...");
  // Adding or removing a table row means changing this count too.
  EXPECT_EQ(HUDController::translationDict().size(), 22u);
  const auto hovers = world.Events("hover");
  ASSERT_FALSE(hovers.empty());
  EXPECT_EQ(hovers.back()["text"], "I'm hungry...");
}

TEST_F(HUDControllerTest, AMessageReplacedWithinItsLifetimeRestartsTheTimer) {
  DayManager::instance->CancelAllCalls();  // no tutorial in between
  hud->ShowMessage("first");
  world.Run(2.0f);
  hud->ShowMessage("second");
  // Had the first timer kept running, it would have hidden the text about 3 s after "first", and
  // this check at 4 s would find it gone. The next 1.1 s bring "second" to 3.1 s, past its own
  // lifetime.
  world.Run(2.0f);  // 4 s after the first, 2 s after the second
  EXPECT_EQ(Shown("Message"), "second");
  world.Run(1.1f);
  EXPECT_EQ(Shown("Message"), "<hidden>");
  EXPECT_FALSE(hud->showingMessage);
}

TEST_F(HUDControllerTest, ObjectiveListUpdatesLiveAndASecondRequestKeepsTheTimer) {
  hud->ShowObjectivesText();
  EXPECT_EQ(Shown("Objectives"), "吃早餐\n收割小麦 (0/3)\n给猪猪们喂食\n嘎一只猪猪\n探望墓地挚友");
  world.Run(3.0f);
  ObjectiveManager::instance->CompleteObjective("wheat");
  hud->ShowObjectivesText();
  world.Step(1);
  EXPECT_EQ(Shown("Objectives"), "吃早餐\n收割小麦 (1/3)\n给猪猪们喂食\n嘎一只猪猪\n探望墓地挚友");
  // A restarted timer would keep the list up until about 8 s, so finding it hidden just after 5 s
  // shows that the second request left the timer alone.
  world.Run(2.1f);  // 5 s after the first request
  EXPECT_EQ(Shown("Objectives"), "<hidden>");
  const auto lists = world.Events("objectives");
  // The second request adds no entry of its own; the middle one comes from the wheat count going
  // from 0/3 to 1/3.
  ASSERT_EQ(lists.size(), 3u);  // shown, changed, hidden
  EXPECT_TRUE(lists[2]["text"].is_null());
}

TEST_F(HUDControllerTest, FinalDayListIsTranslatedWholeAndEmptyAtTheEnd) {
  auto& objectives = *ObjectiveManager::instance;
  objectives.finalDayObjectives = true;
  hud->ShowObjectivesText();
  EXPECT_EQ(Shown("Objectives"), "调查异响");
  for (const char* name : {"investigatenoise", "escapefarm", "gototown", "investigatetown"})
    objectives.CompleteObjective(name);
  world.Step(1);
  // An empty string rather than "<hidden>": with everything done the list is still up, it just has
  // no lines left.
  EXPECT_EQ(Shown("Objectives"), "");
}

TEST_F(HUDControllerTest, PauseStopsTimeAndMutesAndClosingRestoresBoth) {
  // The player has to be free before the pause, otherwise the check that closing the menu frees
  // them again would fail.
  world.Run(3.1f);
  // Read before pausing, because closing must bring back the level that was set and not some fixed
  // one.
  const float level = MixerVolume();
  hud->TogglePauseMenu();
  EXPECT_TRUE(hud->pauseMenuOpen);
  EXPECT_TRUE(world.Object("Pause Menu").ActiveSelf());
  EXPECT_EQ(world.engine.Time().TimeScale(), 0.0f);
  EXPECT_FLOAT_EQ(MixerVolume(), -80.0f);
  EXPECT_FALSE(PlayerFree());
  EXPECT_FALSE(world.cursor.WantsCapture());
  const float pausedAt = world.engine.Time().Time();
  world.Run(1.0f);
  EXPECT_FLOAT_EQ(world.engine.Time().Time(), pausedAt);
  hud->TogglePauseMenu();
  EXPECT_EQ(world.engine.Time().TimeScale(), 1.0f);
  EXPECT_FLOAT_EQ(MixerVolume(), level);
  EXPECT_TRUE(PlayerFree());
  const auto scales = world.Events("timescale");
  ASSERT_GE(scales.size(), 2u);
  // Counted from the end, the last entry is the closing and the one before it the pause, so
  // earlier entries do not matter.
  EXPECT_EQ(scales[scales.size() - 2]["value"], 0.0);
}

TEST_F(HUDControllerTest, PauseIsRefusedWhileCanPauseIsOffAndLosingFocusPauses) {
  hud->canPause = false;
  hud->TogglePauseMenu();
  EXPECT_FALSE(hud->pauseMenuOpen);
  EXPECT_EQ(world.engine.Time().TimeScale(), 1.0f);
  hud->canPause = true;
  world.focus.SetFocused(false);
  EXPECT_TRUE(hud->pauseMenuOpen);
  world.focus.SetFocused(true);
  // The second loss of focus arrives with the menu already open, where a plain toggle would close
  // it.
  world.focus.SetFocused(false);
  EXPECT_TRUE(hud->pauseMenuOpen);  // losing focus never closes it
}

TEST_F(HUDControllerTest, FadeToBlackRemembersTheEndingAndLoadsTheMenuAfterThreeSeconds) {
  auto& fade = *world.Object("Fade").GetComponent<host::Image>();
  hud->FadeToBlack();
  EXPECT_TRUE(fade.GetOwner().ActiveSelf());
  // The ending is stored as soon as the fade starts, before any time has run.
  EXPECT_TRUE(GameState::hasKnowledge(world.settings));
  world.Run(1.5f);
  // Halfway through the three seconds the alpha is about 1.5 / 3 = 0.5. The later checks fall at
  // 2.9 s, still in the game, and at 3.1 s, in the menu.
  EXPECT_NEAR(fade.color.a, 0.5f, 0.05f);
  world.Run(1.4f);
  EXPECT_EQ(world.engine.CurrentSceneName(), "Game");
  world.Run(0.2f);
  EXPECT_EQ(world.engine.CurrentSceneName(), "MainMenu");
}

TEST_F(HUDControllerTest, FadeToBlackFasterClosesThePauseMenuAndLoadsAfterFiveSeconds) {
  hud->TogglePauseMenu();
  hud->FadeToBlackFaster();
  // The pause had set the scale to 0; the fade has to put it back at once, without a frame in
  // between.
  EXPECT_EQ(world.engine.Time().TimeScale(), 1.0f);
  world.Run(1.05f);
  EXPECT_FLOAT_EQ(world.Object("Fade").GetComponent<host::Image>()->color.a, 1.0f);
  // The screen is fully black after about a second, but the scene stays until five: 1.05 + 3.8 =
  // 4.85 s is still the game, and 0.3 s more is the menu.
  world.Run(3.8f);
  EXPECT_EQ(world.engine.CurrentSceneName(), "Game");
  world.Run(0.3f);
  EXPECT_EQ(world.engine.CurrentSceneName(), "MainMenu");
}

TEST_F(HUDControllerTest, SettingTextsUseTheirNumberFormats) {
  // One decimal in every case, with a comma for thousands: 1234.56 rounds to "1,234.6" and 10
  // keeps its zero as "10.0".
  const std::tuple<float, const char*> sensitivities[] = {
      {2.5f, "2.5"}, {10.0f, "10.0"}, {1234.56f, "1,234.6"}, {0.0f, "0.0"}};
  for (const auto& [value, text] : sensitivities) {
    hud->ChangeMouseSensText(value);
    EXPECT_EQ(world.Object("Sensitivity Value").GetComponent<host::Text>()->GetText(), text);
  }
  // Here the decimal appears only when there is one, so 60 gives "60" and 72.5 gives "72.5".
  const std::tuple<float, const char*> volumes[] = {{60.0f, "60"}, {72.5f, "72.5"}, {0.0f, "0"}};
  for (const auto& [value, text] : volumes) {
    hud->ChangeMasterVolumeText(value);
    EXPECT_EQ(world.Object("Volume Value").GetComponent<host::Text>()->GetText(), text);
  }
}

TEST_F(HUDControllerTest, EndScreensShowAndReleaseThePointer) {
  // After the transition the pointer is captured for play, so the release checked below is the end
  // screen's doing.
  world.Run(3.1f);
  hud->ShowEndScreen2();
  EXPECT_TRUE(world.Object("End Screen 2").ActiveSelf());
  EXPECT_FALSE(world.Object("End Screen").ActiveSelf());
  EXPECT_FALSE(world.cursor.WantsCapture());
  const auto screens = world.Events("screen");
  EXPECT_EQ(screens.back()["name"], "end2");
}

}  // namespace
