// What the HUD of the shipped farm shows a desktop player and a touch player: the touch panel only in
// touch mode, covers that hide the play texts, the key hint, the controls panel, the stored slider
// values and the ambience under the night sky.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "support/TestWorld.h"
#include "game/flow/ObjectiveManager.h"
#include "game/player/Interaction.h"
#include "game/player/Look.h"
#include "game/player/Movement.h"
#include "game/presentation/ControlsPanel.h"
#include "game/presentation/HUDController.h"
#include "game/presentation/NotesController.h"
#include "host/SceneObject.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/ui/Canvas.h"
#include "host/ui/Graphic.h"
#include "host/ui/Slider.h"
#include "host/ui/Text.h"
#include "input/CustomInputManager.h"
#include "input/UIController.h"

namespace {

class DesktopHud : public ::testing::Test {
 protected:
  void Start(host::ActiveInput device) {
    world.input.Devices().SetActiveDevice(device);
    world.Load("Game");
    world.input.Devices().AddSource([this](host::InputDevices& devices) {
      if (next_) std::exchange(next_, nullptr)(devices);
    });
    world.Run(3.5f);  // past the morning's transition screen
    // The hover text is set by hand: nothing under the crosshair clears it.
    world.engine.FindWithTag("Player")->GetComponent<Interaction>()->SetEnabled(false);
  }
  void Frame(std::function<void(host::InputDevices&)> feed = {}) {
    next_ = std::move(feed);
    world.Run(1.0f / 60.0f);
  }
  UIController& Panel() { return *CustomInputManager::Panel(); }
  bool PanelDrawn() { return Panel().GetComponent<host::Canvas>()->Enabled() && Panel().Drawn(); }
  // The object's graphic is drawn.
  bool Drawn(const std::string& name) {
    host::SceneObject* object = world.Find(name);
    EXPECT_NE(object, nullptr) << name;
    const host::Graphic* graphic = object ? object->GetComponent<host::Graphic>() : nullptr;
    return graphic && object->ActiveInHierarchy() && graphic->Enabled();
  }
  std::string TextOf(const std::string& name) { return world.Find(name)->GetComponent<host::Text>()->GetText(); }

  testing_support::TestWorld world;

 private:
  std::function<void(host::InputDevices&)> next_;
};

TEST_F(DesktopHud, TheTouchPanelIsDrawnOnlyWhileTouchIsTheActiveInput) {
  Start(host::ActiveInput::KeyboardMouse);
  EXPECT_FALSE(PanelDrawn());
  EXPECT_TRUE(Panel().IsActive_InputUI);  // the transition has ended: the controls may be shown
  Frame([](host::InputDevices& d) { d.TouchDown(1, {900, 400}); });
  EXPECT_TRUE(PanelDrawn());
  EXPECT_TRUE(Drawn("tipText"));
  Frame([](host::InputDevices& d) { d.TouchUp(1); });
  Frame([](host::InputDevices& d) { d.SetKey(host::Key::W, true); });
  EXPECT_FALSE(PanelDrawn());
  Frame([](host::InputDevices& d) { d.SetKey(host::Key::W, false); });
  // Hidden by the game in touch mode stays hidden in every mode.
  Panel().ShowOrClose_AllUI(false, false, false, false);
  Frame([](host::InputDevices& d) { d.TouchDown(2, {900, 400}); });
  EXPECT_TRUE(PanelDrawn());
  EXPECT_FALSE(world.Find("Joystick")->ActiveSelf());
}

TEST_F(DesktopHud, FullScreenPagesHideTheHoverTextCrosshairMessageAndTipAndBringThemBack) {
  Start(host::ActiveInput::Touch);
  HUDController& hud = *HUDController::instance;
  hud.ShowMessage("I'm hungry...");
  hud.EnableInteractionText("Read the letter");
  Frame();
  for (const char* name : {"Message Text", "Hover Text", "Crosshair", "tipText"}) EXPECT_TRUE(Drawn(name)) << name;
  NotesController::instance->ShowNote(0);
  Frame();
  for (const char* name : {"Message Text", "Hover Text", "Crosshair", "tipText"}) EXPECT_FALSE(Drawn(name)) << name;
  EXPECT_TRUE(hud.showingMessage);  // hidden from view, not cancelled
  world.Run(0.2f);
  NotesController::instance->ExitNote();
  Frame();
  for (const char* name : {"Hover Text", "Crosshair", "tipText"}) EXPECT_TRUE(Drawn(name)) << name;
}

TEST_F(DesktopHud, TheHoverTextNamesTheUseKeyOfTheActiveDevice) {
  Start(host::ActiveInput::KeyboardMouse);
  HUDController::instance->EnableInteractionText("Read the letter");
  Frame();
  EXPECT_TRUE(Drawn("Hover Key Hint"));
  EXPECT_EQ(TextOf("Hover Key Hint"), "[E]");
  EXPECT_EQ(TextOf("Hover Text"), "Read the letter");  // the text itself is left as it is
  Frame([](host::InputDevices& d) { d.SetGamepadButton(host::GamepadButton::South, true); });
  Frame();
  EXPECT_EQ(TextOf("Hover Key Hint"), "[Y]");
  Frame([](host::InputDevices& d) { d.TouchDown(1, {900, 400}); });
  Frame();
  EXPECT_FALSE(Drawn("Hover Key Hint"));  // the on-screen E button is there
}

TEST_F(DesktopHud, ThePauseMenuListsTheControlsOfTheActiveDevice) {
  Start(host::ActiveInput::KeyboardMouse);
  HUDController::instance->TogglePauseMenu();
  Frame();
  EXPECT_TRUE(world.Find("Controls Panel")->ActiveInHierarchy());
  EXPECT_EQ(TextOf("Walk Row"), "行走");
  auto value = [this](const std::string& row) { return world.LabelOf(row + " Row"); };
  EXPECT_EQ(value("Walk"), "WASD / ↑↓←→");
  EXPECT_EQ(value("Use"), "E");
  EXPECT_EQ(value("Pause"), "Esc");
  Frame([](host::InputDevices& d) { d.TouchDown(1, {100, 100}); });
  Frame();
  // On a touch screen the rows name the on-screen controls by their (translated) labels.
  EXPECT_EQ(value("Sprint"), "奔跑");
  EXPECT_EQ(value("Walk"), "摇杆");
  EXPECT_EQ(value("Pause"), "II");
}

TEST_F(DesktopHud, ThePauseMenuGivesBackOnlyWhatItTook) {
  // Behind the morning's transition screen, in touch mode.
  world.input.Devices().SetActiveDevice(host::ActiveInput::Touch);
  world.Load("Game");
  world.Run(1.0f);
  HUDController& hud = *HUDController::instance;
  auto frozen = [] { return !Movement::instance->movementEnabled && !Look::instance->lookEnabled; };
  hud.TogglePauseMenu();
  world.Run(0.5f);
  hud.TogglePauseMenu();
  EXPECT_TRUE(frozen());
  EXPECT_FALSE(Panel().IsActive_InputUI);
  EXPECT_FALSE(world.Find("Joystick")->ActiveSelf());
  world.Run(2.1f);  // the screen lifts on time: the pause stopped its clock
  EXPECT_FALSE(frozen());
  EXPECT_TRUE(world.Find("Joystick")->ActiveSelf());
  // Over an end screen the player stays as the ending left them.
  Movement::instance->movementEnabled = false;
  Look::instance->lookEnabled = false;
  hud.ShowEndScreen();
  hud.TogglePauseMenu();
  hud.TogglePauseMenu();
  EXPECT_TRUE(frozen());
  EXPECT_FALSE(world.Find("Joystick")->ActiveSelf());
}

TEST_F(DesktopHud, NightCancelsAPendingDayAmbience) {
  world.Load("Game");
  world.Run(0.5f);
  world.Take("sound");
  ObjectiveManager::dayDone.Raise();  // the day's work done while the morning's screen is still up
  world.Run(4.0f);
  for (const auto& sound : world.Take("sound")) EXPECT_NE(sound["clip"], "day") << sound.dump();
  EXPECT_EQ(world.renderSettings.skybox, "sky/night");  // the start-up preload does not bring day back
}

TEST(DesktopHudSettings, SlidersShowTheStoredValuesWhenTheyAppear) {
  testing_support::TestWorld world;
  world.settings.SetFloat("MasterVolume", 35.0f);
  world.settings.SetFloat("MouseSensitivity", 50.0f);
  world.Load("MainMenu");
  world.Run(0.1f);
  EXPECT_FLOAT_EQ(world.Find("Volume Slider")->GetComponent<host::Slider>()->Value(), 35.0f);
  world.Load("Game");
  world.Run(3.5f);
  HUDController::instance->TogglePauseMenu();
  world.Run(0.1f);
  EXPECT_FLOAT_EQ(world.Find("Volume Slider")->GetComponent<host::Slider>()->Value(), 35.0f);
  EXPECT_FLOAT_EQ(world.Find("Sensitivity Slider")->GetComponent<host::Slider>()->Value(), 50.0f);
  EXPECT_EQ(world.Find("Volume Value")->GetComponent<host::Text>()->GetText(), "35");
  // Showing the stored value is not a change: nothing is stored again.
  EXPECT_FLOAT_EQ(*world.settings.GetFloat("MouseSensitivity"), 50.0f);
}

}  // namespace
