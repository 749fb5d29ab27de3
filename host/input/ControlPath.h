#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace host {

class InputDevices;

// A control path that names no device or control we know.
class ControlPathError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The kinds of device a control belongs to.
enum class InputDeviceKind { Keyboard, Mouse, Pointer, Gamepad, Joystick, Touchscreen, OnScreen };

// One readable control that a path resolved to.
struct InputControl {
  enum class Source {
    Key,
    AnyKey,
    MouseButton,
    MousePosition,
    MouseDelta,
    MouseScroll,
    PointerPosition,
    PointerDelta,
    PointerPress,
    GamepadButton,
    GamepadStick,
    GamepadTrigger,
    GamepadDpad,
    JoystickStick,
    JoystickTrigger,
    JoystickHat,
    TouchPosition,
    TouchDelta,
    TouchPress,
    TouchTap,
    OnScreenButton,
    OnScreenVector,
  };
  // Which part of a two-dimensional control is read (Whole reads the vector, or the button).
  enum class Part { Whole, X, Y, Up, Down, Left, Right };

  Source source = Source::Key;
  InputDeviceKind device = InputDeviceKind::Keyboard;
  int index = 0;  // key, button, stick (0 left, 1 right), trigger, or touch slot (-1 primary)
  Part part = Part::Whole;
  std::string name;  // on-screen control name
  std::string path;  // the path it came from, for messages

  // Reads a two-dimensional value (a whole stick, position, delta, scroll or d-pad).
  bool IsVector() const;
};

// What a control reads in the current frame.
struct ControlReading {
  glm::vec2 value{0.0f};   // x holds the value of a one-dimensional control
  float magnitude = 0.0f;  // |value| (length for vectors)
  bool isVector = false;
  bool wentDown = false;  // a digital control went down during the frame
  bool wentUp = false;
};

// Control paths in the action-map notation: "<Keyboard>/leftShift", "<Gamepad>/leftStick/up",
// "<Touchscreen>/touch*/position", "*/{Submit}", "<Joystick>/{Hatswitch}", "<OnScreen>/Jump".
// Layout and control names are matched without regard to case.
class ControlPath {
 public:
  // The controls `path` names (several for wildcards and usages). XR and pen paths name no control
  // here and give an empty list. Throws ControlPathError for an unknown device layout or control.
  static std::vector<InputControl> Resolve(std::string_view path);
  // Reads `control` from the devices. With `honourClaims`, a mouse or touch claimed by an on-screen
  // control reads as released and still.
  static ControlReading Read(const InputControl& control, const InputDevices& devices, bool honourClaims = false);
};

}  // namespace host
