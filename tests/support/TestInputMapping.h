#pragma once

// The input mapping of the tests and benchmarks that build the player in code: the game's actions,
// gamepad sticks without dead zones, the mouse's motion as the game scales it, keys, the left mouse
// button and the on-screen buttons.
namespace testing_support {

inline constexpr const char* kTestInputMapping = R"({
  "actions": [
    {"name": "H1_Action", "type": "axis"}, {"name": "V1_Action", "type": "axis"},
    {"name": "RotateHorizontal", "type": "axis"}, {"name": "RotateVertical", "type": "axis"},
    {"name": "E_Down_BtnAction", "type": "button"}, {"name": "Mouse0", "type": "button"},
    {"name": "R_Down_BtnAction", "type": "button"}, {"name": "G_Down_BtnAction", "type": "button"},
    {"name": "Space_BtnAction", "type": "button"}, {"name": "PauseAction", "type": "button"},
    {"name": "Escape", "type": "button"}, {"name": "Explode", "type": "button"}, {"name": "Run", "type": "button"}
  ],
  "players": [{"id": 0, "elements": [
    {"action": "H1_Action", "control": "<Gamepad>/leftStick/x"},
    {"action": "V1_Action", "control": "<Gamepad>/leftStick/y"},
    {"action": "RotateHorizontal", "control": "<Gamepad>/rightStick/x"},
    {"action": "RotateVertical", "control": "<Gamepad>/rightStick/y"},
    {"action": "RotateHorizontal", "control": "<Mouse>/delta/x", "perSecond": true, "scale": 0.002},
    {"action": "RotateVertical", "control": "<Mouse>/delta/y", "perSecond": true, "scale": 0.002},
    {"action": "E_Down_BtnAction", "control": "<OnScreen>/Button_E"},
    {"action": "E_Down_BtnAction", "control": "<Keyboard>/e"},
    {"action": "Mouse0", "control": "<Mouse>/leftButton"},
    {"action": "R_Down_BtnAction", "control": "<Keyboard>/r"},
    {"action": "G_Down_BtnAction", "control": "<Keyboard>/g"},
    {"action": "Space_BtnAction", "control": "<Keyboard>/space"},
    {"action": "PauseAction", "control": "<Keyboard>/p"},
    {"action": "Escape", "control": "<Keyboard>/escape"},
    {"action": "Explode", "control": "<Keyboard>/x"},
    {"action": "Run", "control": "<OnScreen>/Run_Btn"}
  ]}]
})";

}  // namespace testing_support
