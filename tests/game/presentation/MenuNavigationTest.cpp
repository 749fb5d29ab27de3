// The pause menu of the shipped farm with the keyboard or a gamepad alone: Up and Down reach the
// volume and sensitivity sliders above the buttons, Left and Right change them (heard, stored and
// shown as a mouse drag would), and the buttons still press.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/player/Look.h"
#include "game/presentation/HUDController.h"
#include "game/presentation/MenuNavigation.h"
#include "host/SceneObject.h"
#include "host/input/InputScript.h"
#include "host/ui/Slider.h"
#include "host/ui/Text.h"
#include "support/TestWorld.h"

namespace {

struct Keys {
  const char* device;
  // Script commands (without the time) for one press of up, down, left, right and the press itself.
  std::vector<std::string> up, down, left, right, press;
};

class MenuNavigationTest : public ::testing::TestWithParam<Keys> {
 protected:
  void SetUp() override {
    world.Load("Game");
    world.input.Devices().AddSource([this](host::InputDevices& devices) {
      if (script_) script_->Feed(devices.Now(), devices);
    });
    world.Run(3.5f);  // past the morning's transition screen
    HUDController::instance->TogglePauseMenu();
    world.Step();
  }
  // Presses each command list in turn, a few frames apart.
  void Press(const std::vector<std::vector<std::string>>& presses) {
    std::string text;
    float at = world.engine.Time().UnscaledTime() + 0.05f;
    for (const auto& commands : presses) {
      for (size_t i = 0; i < commands.size(); ++i)
        text += "at " + std::to_string(at + 0.05f * static_cast<float>(i)) + " " + commands[i] + "\n";
      at += 0.2f;
    }
    script_ = host::InputScript::Parse(text, "test script");
    world.Run(at - world.engine.Time().UnscaledTime() + 0.1f);
  }
  host::Slider& SliderOf(const std::string& name) { return *world.Object(name).GetComponent<host::Slider>(); }
  std::string TextOf(const std::string& name) { return world.Object(name).GetComponent<host::Text>()->GetText(); }

  testing_support::TestWorld world;

 private:
  std::optional<host::InputScript> script_;
};

TEST_P(MenuNavigationTest, ThePauseMenusSlidersAreReachedAndChangedWithoutTheMouse) {
  const Keys& k = GetParam();
  const MenuNavigation& menu = *world.Object("Pause Menu").GetComponent<MenuNavigation>();
  ASSERT_FLOAT_EQ(SliderOf("Volume Slider").Value(), 60.0f);
  ASSERT_FLOAT_EQ(SliderOf("Sensitivity Slider").Value(), 20.0f);

  // The first key selects Resume, the next one up the sensitivity slider; Right turns it up.
  Press({k.up, k.up, k.right, k.right});
  EXPECT_TRUE(SliderOf("Sensitivity Slider").IsSelected());
  EXPECT_FLOAT_EQ(SliderOf("Sensitivity Slider").Value(), 30.0f);
  EXPECT_FLOAT_EQ(Look::instance->mouseSens, 30.0f);
  EXPECT_FLOAT_EQ(*world.settings.GetFloat("MouseSensitivity"), 30.0f);

  // Up again: the volume; Left turns it down, past the bottom it stays at 0.
  Press({k.up, k.left});
  EXPECT_TRUE(SliderOf("Volume Slider").IsSelected());
  EXPECT_FALSE(SliderOf("Sensitivity Slider").IsSelected());
  EXPECT_FLOAT_EQ(SliderOf("Volume Slider").Value(), 55.0f);
  EXPECT_FLOAT_EQ(*world.settings.GetFloat("MasterVolume"), 55.0f);
  EXPECT_EQ(TextOf("Volume Value"), "55");
  for (int i = 0; i < 12; ++i) Press({k.left});
  EXPECT_FLOAT_EQ(SliderOf("Volume Slider").Value(), 0.0f);
  // The press does nothing on a slider: the menu stays.
  Press({k.press});
  EXPECT_TRUE(HUDController::instance->pauseMenuOpen);

  // Down twice is Resume again; its press closes the menu.
  Press({k.down, k.down});
  EXPECT_EQ(menu.Selected(), 2);
  Press({k.press});
  EXPECT_FALSE(HUDController::instance->pauseMenuOpen);
}

// The main menu's volume slider sits below Quit: reached with Down, changed with Right, stored.
TEST(MainMenuNavigation, TheVolumeSliderIsReachedAndChangedWithTheKeyboard) {
  testing_support::TestWorld world;
  world.Load("MainMenu");
  std::optional<host::InputScript> script = host::InputScript::Parse(
      "at 0.2 key tap downArrow\nat 0.4 key tap downArrow\nat 0.6 key tap downArrow\nat 0.8 key tap rightArrow\n",
      "test script");
  world.input.Devices().AddSource([&script](host::InputDevices& devices) { script->Feed(devices.Now(), devices); });
  world.Run(1.0f);
  const host::Slider& volume = *world.Object("Volume Slider").GetComponent<host::Slider>();
  EXPECT_TRUE(volume.IsSelected());
  EXPECT_FLOAT_EQ(volume.Value(), 65.0f);
  EXPECT_FLOAT_EQ(*world.settings.GetFloat("MasterVolume"), 65.0f);
}

INSTANTIATE_TEST_SUITE_P(EachDevice, MenuNavigationTest,
                         ::testing::Values(Keys{"keyboard",
                                                {"key tap upArrow"},
                                                {"key tap downArrow"},
                                                {"key tap leftArrow"},
                                                {"key tap rightArrow"},
                                                {"key tap enter"}},
                                           Keys{"d-pad",
                                                {"gamepad tap dpadUp"},
                                                {"gamepad tap dpadDown"},
                                                {"gamepad tap dpadLeft"},
                                                {"gamepad tap dpadRight"},
                                                {"gamepad tap buttonSouth"}},
                                           Keys{"left stick",
                                                {"gamepad axis leftStickY 1", "gamepad axis leftStickY 0"},
                                                {"gamepad axis leftStickY -1", "gamepad axis leftStickY 0"},
                                                {"gamepad axis leftStickX -1", "gamepad axis leftStickX 0"},
                                                {"gamepad axis leftStickX 1", "gamepad axis leftStickX 0"},
                                                {"gamepad tap buttonSouth"}}),
                         [](const ::testing::TestParamInfo<Keys>& info) {
                           std::string name = info.param.device;
                           for (char& c : name)
                             if (c == ' ' || c == '-') c = '_';
                           return name;
                         });

}  // namespace
