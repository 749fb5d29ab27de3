#include <gtest/gtest.h>

#include "game/GameWorld.h"
#include "game/flow/AudioSlider.h"
#include "game/flow/GameState.h"
#include "game/flow/MainMenu.h"
#include "game/presentation/HUDController.h"
#include "host/AssetStore.h"
#include "host/audio/AudioMixer.h"
#include "host/audio/AudioSource.h"
#include "host/ui/Text.h"

namespace {

using testing_support::GameWorld;

float MixerVolume() {
  float decibels = 0;
  host::AssetStore::Global().Get<host::AudioMixer>("audio/mixers/Master").GetFloat("Volume", decibels);
  return decibels;
}

TEST(AudioSliderTest, SliderValuesMapToDecibels) {
  const std::pair<float, float> table[] = {{0.0f, -40.0f}, {0.01f, -40.0f}, {10.0f, -26.1f}, {25.0f, -14.4f},
                                           {50.0f, -3.0f}, {60.0f, 0.3f},    {75.0f, 4.5f},    {100.0f, 10.0f},
                                           {150.0f, 10.0f}};
  for (const auto& [value, decibels] : table)
    EXPECT_NEAR(AudioSlider::SliderToDecibels(value), decibels, 0.05f) << "slider " << value;
}

TEST(AudioSliderTest, FirstStartUsesSixtyAndMovingTheSliderStoresItsValue) {
  GameWorld world;
  world.Load("Game");
  world.Frames(1);
  auto& slider = *AudioSlider::instance;
  EXPECT_NEAR(slider.currentVolume, 0.3f, 0.05f);
  EXPECT_NEAR(MixerVolume(), 0.3f, 0.05f);
  EXPECT_EQ(world.Object("Volume Value").GetComponent<host::Text>()->GetText(), "60");
  slider.OnChangeSlider(0.0f);
  EXPECT_FLOAT_EQ(MixerVolume(), -40.0f);
  host::SettingsStore reread(world.settingsDir);
  EXPECT_EQ(reread.GetFloat("MasterVolume"), 0.0f);
  EXPECT_GE(world.LogCount("attempted to change volume to -40"), 1);
}

TEST(AudioSliderTest, MovingTheSliderWhileMutedDoesNotUnmute) {
  GameWorld world;
  world.Load("Game");
  world.Frames(1);
  auto& slider = *AudioSlider::instance;
  HUDController::instance->EnablePauseMenu();
  slider.OnChangeSlider(100.0f);
  EXPECT_FLOAT_EQ(MixerVolume(), -80.0f);
  HUDController::instance->DisablePauseMenu();
  EXPECT_FLOAT_EQ(MixerVolume(), 10.0f);
}

class MainMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameState::finishedGame = false;
    GameState::showedKnowledgeMessage = false;
  }
  void TearDown() override { SetUp(); }
  static bool Active(GameWorld& world, const char* name) { return world.Object(name).ActiveSelf(); }
};

TEST_F(MainMenuTest, FirstStartShowsTheFirstBackgroundAndNoPanels) {
  GameWorld world;
  world.Load("MainMenu");
  world.Frames(1);
  EXPECT_TRUE(Active(world, "Background 1"));
  EXPECT_FALSE(Active(world, "Background 2"));
  EXPECT_FALSE(Active(world, "Thanks") || Active(world, "Promo") || Active(world, "Knowledge"));
  auto& music = *world.Object("Menu").GetComponent<host::AudioSource>();
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_TRUE(music.loop);
  EXPECT_FLOAT_EQ(music.volume, 0.7f);
  EXPECT_FALSE(world.cursor.WantsCapture());
}

TEST_F(MainMenuTest, AfterAnEndingThePanelsShowAndTheKnowledgeMessageOnlyOnce) {
  GameWorld world;
  world.Load("Game");
  world.Frames(1);
  GameState::finishedGame = true;  // set by the pig man's end sequences
  HUDController::instance->FadeToBlack();
  world.Seconds(3.2f);
  ASSERT_EQ(world.engine.CurrentSceneName(), "MainMenu");
  EXPECT_TRUE(Active(world, "Background 2"));
  EXPECT_FALSE(Active(world, "Background 1"));
  EXPECT_TRUE(Active(world, "Thanks") && Active(world, "Promo") && Active(world, "Knowledge"));

  world.engine.LoadSceneNow("MainMenu");
  world.Frames(1);
  EXPECT_TRUE(Active(world, "Background 2"));
  EXPECT_FALSE(Active(world, "Knowledge"));  // keeps its scene default the second time
}

TEST_F(MainMenuTest, AfterARestartTheFirstBackgroundReturnsThoughTheEndingIsStored) {
  host::testing::TempDir settings;
  {
    GameWorld first(settings.Path());
    GameState::hasKnowledge(first.settings, true);
  }
  GameState::finishedGame = false;  // a new run of the application
  GameWorld world(settings.Path());
  EXPECT_TRUE(GameState::hasKnowledge(world.settings));
  world.Load("MainMenu");
  world.Frames(1);
  EXPECT_TRUE(Active(world, "Background 1"));
  EXPECT_FALSE(Active(world, "Thanks") || Active(world, "Knowledge"));
}

TEST_F(MainMenuTest, StartLoadsTheGameAndLinksGoThroughTheAddressOpener) {
  GameWorld world;
  world.Load("MainMenu");
  world.Frames(1);
  auto& menu = *world.Object("Menu").GetComponent<MainMenu>();
  menu.xURL = "-o/tmp/owned";
  menu.GoToX();
  EXPECT_EQ(world.LogCount("not opening address \"-o/tmp/owned\": " + host::AddressOpener::Problem(menu.xURL)), 1);
  menu.StartGame();
  world.Frames(1);
  EXPECT_EQ(world.engine.CurrentSceneName(), "Game");
}

TEST(GameStateTest, KnowledgeReadsFalseOnAFreshInstallAndSurvivesARestart) {
  host::testing::TempDir settings;
  {
    GameWorld world(settings.Path());
    EXPECT_FALSE(GameState::hasKnowledge(world.settings));
    GameState::hasKnowledge(world.settings, true);
  }
  GameWorld restarted(settings.Path());
  EXPECT_TRUE(GameState::hasKnowledge(restarted.settings));
  EXPECT_EQ(restarted.settings.GetInt("HasKnowledge"), 1);
}

}  // namespace
