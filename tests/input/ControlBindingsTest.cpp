// The names the controls panel and the hints show, read from the game's action asset and input
// mapping.
#include "input/ControlBindings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/input/InputDevices.h"
#include "host/input/InputMappingService.h"
#include "host/platform/Logger.h"
#include "input/PlayerInput.h"

namespace {

using host::ActiveInput;

// Pairs the action asset with the mapping read from the game's content folder, so the expected
// names below depend on that file and change with it.
class ControlBindingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log.SetEcho(false);
    std::ifstream file(std::string(PIGFARM_SOURCE_CONTENT_DIR) + "/input/mapping.json");
    mapping.Configure(nlohmann::json::parse(file), "mapping.json");
  }
  // Builds the name source anew for each call from the asset and player 0. Actions are looked up
  // in the asset and mapped names in the player.
  std::string Text(ActiveInput device, std::vector<std::string> actions, std::vector<std::string> mapped) {
    return ControlBindings(asset.asset.get(), mapping.GetPlayer(0)).Text(device, actions, mapped);
  }

  // The mapping service is constructed from the devices and the log, so both must be declared
  // before it.
  host::Logger log;
  host::InputDevices devices;
  host::InputMappingService mapping{devices, log};
  PlayerInput asset;
};

TEST_F(ControlBindingsTest, EachDeviceGetsItsOwnKeyNames) {
  struct Case {
    ActiveInput device;
    std::vector<std::string> actions, mapped;
    std::string shown;
  };
  // Each row names the same control in both systems where both have one. Different names are
  // joined with a slash, as in "R / left click", while a name is not repeated: interact gives a
  // single "E". The device filters the result, so the same pair gives "Y" on a gamepad.
  const std::vector<Case> cases = {
      {ActiveInput::KeyboardMouse, {"Player/Move"}, {"H1_Action", "V1_Action"}, "WASD / ↑↓←→"},
      {ActiveInput::KeyboardMouse, {}, {"RotateHorizontal", "RotateVertical"}, "mouse"},
      {ActiveInput::KeyboardMouse, {"Player/Sprint"}, {"Run"}, "Shift"},
      {ActiveInput::KeyboardMouse, {"Player/Interact"}, {"E_Down_BtnAction"}, "E"},
      {ActiveInput::KeyboardMouse, {}, {"R_Down_BtnAction"}, "R / left click"},
      {ActiveInput::KeyboardMouse, {"UI/Objectives"}, {"G_Down_BtnAction"}, "Q"},
      {ActiveInput::KeyboardMouse, {"UI/Escape"}, {"PauseAction"}, "Esc"},
      {ActiveInput::Gamepad, {"Player/Move"}, {"H1_Action", "V1_Action"}, "left stick / stick"},
      {ActiveInput::Gamepad, {"Player/Interact"}, {"E_Down_BtnAction"}, "Y"},
      {ActiveInput::Gamepad, {}, {"Mouse0"}, "RT"},
      {ActiveInput::Gamepad, {"UI/Escape"}, {"PauseAction"}, "Start"},
      {ActiveInput::Gamepad, {}, {"R_Down_BtnAction"}, "X"},
      // Without a panel the on-screen controls go by their names.
      {ActiveInput::Touch, {"UI/Escape"}, {"PauseAction"}, "Button_Pause"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.device, c.actions, c.mapped), c.shown) << c.shown;
}

TEST_F(ControlBindingsTest, ARemappedControlShowsUpByItself) {
  // A second service with its own configuration, sharing only the devices and the log with the
  // fixture's.
  host::InputMappingService remapped(devices, log);
  remapped.Configure(nlohmann::json::parse(R"({"actions": [{"name": "Mouse0", "type": "button"}],
      "players": [{"id": 0, "name": "P", "elements": [{"action": "Mouse0", "control": "<Keyboard>/f"},
                                                      {"action": "Mouse0", "control": "<Gamepad>/leftTrigger"}]}]})"),
                     "remapped");
  const ControlBindings names(asset.asset.get(), remapped.GetPlayer(0));
  // No asset actions are passed, so the names can come only from the new mapping. Mouse0 now shows
  // F and LT, where the fixture's mapping gives RT on a gamepad, so names follow the control path
  // and not the action.
  EXPECT_EQ(names.Text(ActiveInput::KeyboardMouse, {}, {"Mouse0"}), "F");
  EXPECT_EQ(names.Text(ActiveInput::Gamepad, {}, {"Mouse0"}), "LT");
}

TEST(ControlBindingsNames, KeyNamesOfPaths) {
  // An axis at the end of a path does not show: both "delta/x" and "rightStick/y" are named after
  // the whole control. The left or right side of Shift is dropped as well.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"<Keyboard>/e", "E"},
      {"<Keyboard>/leftShift", "Shift"},
      {"<Keyboard>/escape", "Esc"},
      {"<Keyboard>/space", "Space"},
      {"<Keyboard>/f3", "F3"},
      {"<Mouse>/leftButton", "left click"},
      {"<Mouse>/delta/x", "mouse"},
      {"<Gamepad>/buttonSouth", "A"},
      {"<Gamepad>/rightStick/y", "right stick"},
      {"<Gamepad>/dpad/left", "D-pad ←"},
      {"<Joystick>/trigger", "trigger"},
  };
  // An absent name is replaced by a marker, so a failure prints a readable text instead of reading
  // an empty optional.
  for (const auto& [path, name] : cases) EXPECT_EQ(ControlBindings::KeyName(path).value_or("<none>"), name) << path;
  // A device without known names and a path that starts with a wildcard both give an empty result,
  // which callers have to handle. On-screen controls count as touch.
  EXPECT_FALSE(ControlBindings::KeyName("<XRController>/trigger"));
  EXPECT_FALSE(ControlBindings::DeviceOf("*/{Submit}"));
  EXPECT_EQ(ControlBindings::DeviceOf("<OnScreen>/Button_E"), ActiveInput::Touch);
}

}  // namespace
