/*
 * Checks how the volume slider turns into decibels on the master mixer, and which background and
 * panels the main menu shows after a first start, an ending or a restart. The scene tests load a
 * scene into a TestWorld and run a frame before they look at its objects. Two kinds of state
 * matter: finishedGame belongs to one run of the application, while the knowledge flag and the
 * volume go through the settings store and outlive it. Restarts are played out by building a
 * second world on the same settings folder.
 */
#include <gtest/gtest.h>

#include "support/TestScenes.h"
#include "game/flow/AudioSlider.h"
#include "game/flow/GameState.h"
#include "game/flow/MainMenu.h"
#include "game/presentation/HUDController.h"
#include "host/AssetStore.h"
#include "host/audio/AudioMixer.h"
#include "host/audio/AudioSource.h"
#include "host/ui/Text.h"

namespace {

using testing_support::TestScenes;
using testing_support::TestWorld;

// Asks the mixer itself, so a test can tell the level in effect from the value the slider
// remembers. The two differ while the game is muted.
float MixerVolume(const TestWorld& world) {
  float decibels = 0;
  world.engine.Assets().Get<host::AudioMixer>("audio/mixers/Master").GetFloat("Volume", decibels);
  return decibels;
}

// The curve is held at both ends: 0 and 0.01 both give -40 dB, and 150 gives the same 10 dB as
// 100. The expected values are rounded to one decimal, which is why 0.05 is allowed.
TEST(AudioSliderTest, SliderValuesMapToDecibels) {
  const std::pair<float, float> table[] = {{0.0f, -40.0f},  {0.01f, -40.0f}, {10.0f, -26.1f},
                                           {25.0f, -14.4f}, {50.0f, -3.0f},  {60.0f, 0.3f},
                                           {75.0f, 4.5f},   {100.0f, 10.0f}, {150.0f, 10.0f}};
  for (const auto& [value, decibels] : table)
    EXPECT_NEAR(AudioSlider::SliderToDecibels(value), decibels, 0.05f) << "slider " << value;
}

// With nothing stored the slider starts at 60, which the curve maps to about 0.3 dB. Moving it to
// 0 must reach the mixer, the settings on disk and the log.
TEST(AudioSliderTest, FirstStartUsesSixtyAndMovingTheSliderStoresItsValue) {
  TestWorld world{TestScenes()};
  world.Load("Game");
  world.Step(1);
  auto& slider = *AudioSlider::instance;
  EXPECT_NEAR(slider.currentVolume, 0.3f, 0.05f);
  EXPECT_NEAR(MixerVolume(world), 0.3f, 0.05f);
  EXPECT_EQ(world.Object("Volume Value").GetComponent<host::Text>()->GetText(), "60");
  slider.OnChangeSlider(0.0f);
  EXPECT_FLOAT_EQ(MixerVolume(world), -40.0f);
  // A second store on the same folder sees only what was written out, so this proves that
  // OnChangeSlider saves without a further call.
  host::SettingsStore reread(world.settingsDir, world.log);
  EXPECT_EQ(reread.GetFloat("MasterVolume"), 0.0f);
  EXPECT_GE(world.LogCount("attempted to change volume to -40"), 1);
}

// The pause menu mutes the mixer to -80 dB, below the slider's own floor of -40. A change made
// meanwhile is only remembered, and closing the menu applies it: 100 becomes 10 dB.
TEST(AudioSliderTest, MovingTheSliderWhileMutedDoesNotUnmute) {
  TestWorld world{TestScenes()};
  world.Load("Game");
  world.Step(1);
  auto& slider = *AudioSlider::instance;
  HUDController::instance->EnablePauseMenu();
  slider.OnChangeSlider(100.0f);
  EXPECT_FLOAT_EQ(MixerVolume(world), -80.0f);
  HUDController::instance->DisablePauseMenu();
  EXPECT_FLOAT_EQ(MixerVolume(world), 10.0f);
}

class MainMenuTest : public ::testing::Test {
 protected:
  // ActiveSelf is the object's own switch, so a panel is judged by what was set on it.
  static bool Active(TestWorld& world, const char* name) { return world.Object(name).ActiveSelf(); }
};

TEST_F(MainMenuTest, FirstStartShowsTheFirstBackgroundAndNoPanels) {
  TestWorld world{TestScenes()};
  world.Load("MainMenu");
  world.Step(1);
  EXPECT_TRUE(Active(world, "Background 1"));
  EXPECT_FALSE(Active(world, "Background 2"));
  EXPECT_FALSE(Active(world, "Thanks") || Active(world, "Promo") || Active(world, "Knowledge"));
  auto& music = *world.Object("Menu").GetComponent<host::AudioSource>();
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_TRUE(music.loop);
  EXPECT_FLOAT_EQ(music.volume, 0.7f);
  EXPECT_FALSE(world.cursor.WantsCapture());
}

// Follows a whole ending: the flag is set, the fade leads from the game to the menu, and the menu
// chooses its panels. On a second visit in the same run the ending background stays but the
// knowledge message does not return.
TEST_F(MainMenuTest, AfterAnEndingThePanelsShowAndTheKnowledgeMessageOnlyOnce) {
  TestWorld world{TestScenes()};
  world.Load("Game");
  world.Step(1);
  world.services.state.finishedGame = true;  // set by the pig man's end sequences
  HUDController::instance->FadeToBlack();
  // The menu arrives only after the fade, so the test runs 3.2 seconds and stops if the scene has
  // not changed; the objects looked up next belong to the menu.
  world.Run(3.2f);
  ASSERT_EQ(world.engine.CurrentSceneName(), "MainMenu");
  EXPECT_TRUE(Active(world, "Background 2"));
  EXPECT_FALSE(Active(world, "Background 1"));
  EXPECT_TRUE(Active(world, "Thanks") && Active(world, "Promo") && Active(world, "Knowledge"));

  world.engine.LoadSceneNow("MainMenu");
  world.Step(1);
  EXPECT_TRUE(Active(world, "Background 2"));
  EXPECT_FALSE(Active(world, "Knowledge"));  // keeps its scene default the second time
}

// The background follows finishedGame, which starts out unset in a new run, and not the stored
// knowledge flag, which is still true here.
TEST_F(MainMenuTest, AfterARestartTheFirstBackgroundReturnsThoughTheEndingIsStored) {
  testing_support::TempDir settings;
  {
    // The inner scope destroys the first world before the second opens the same settings. The
    // folder is declared outside so that it outlives both.
    TestWorld first{TestScenes(settings.Path())};
    first.services.state.finishedGame = true;  // an ending of the first run
    GameState::hasKnowledge(first.settings, true);
  }
  TestWorld world{TestScenes(settings.Path())};  // a new run of the application
  EXPECT_TRUE(GameState::hasKnowledge(world.settings));
  world.Load("MainMenu");
  world.Step(1);
  EXPECT_TRUE(Active(world, "Background 1"));
  EXPECT_FALSE(Active(world, "Thanks") || Active(world, "Knowledge"));
}

TEST_F(MainMenuTest, StartLoadsTheGameAndLinksGoThroughTheAddressOpener) {
  TestWorld world{TestScenes()};
  world.Load("MainMenu");
  world.Step(1);
  auto& menu = *world.Object("Menu").GetComponent<MainMenu>();
  menu.xURL = "-o/tmp/owned";
  menu.GoToX();
  // The reason is taken from AddressOpener::Problem, so rewording it there does not break the
  // test. The count shows that GoToX made one attempt and that it was refused.
  EXPECT_EQ(world.LogCount("not opening address \"-o/tmp/owned\": " + host::AddressOpener::Problem(menu.xURL)), 1);
  menu.StartGame();
  world.Step(1);
  EXPECT_EQ(world.engine.CurrentSceneName(), "Game");
}

// hasKnowledge reads with one argument and writes with two. The flag is stored as the int 1, so
// the last check fixes the stored form as well as the answer.
TEST(GameStateTest, KnowledgeReadsFalseOnAFreshInstallAndSurvivesARestart) {
  testing_support::TempDir settings;
  {
    TestWorld world{TestScenes(settings.Path())};
    EXPECT_FALSE(GameState::hasKnowledge(world.settings));
    GameState::hasKnowledge(world.settings, true);
  }
  TestWorld restarted{TestScenes(settings.Path())};
  EXPECT_TRUE(GameState::hasKnowledge(restarted.settings));
  EXPECT_EQ(restarted.settings.GetInt("HasKnowledge"), 1);
}

}  // namespace
