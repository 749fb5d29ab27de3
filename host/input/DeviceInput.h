#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

namespace host {

// One piece of raw device input as it reached the engine: what InputDevices was told, or a change of
// the window's focus, or a request to close the window. A replay keeps these, frame by frame, and
// plays them back through InputDevices::Apply.
struct DeviceInput {
  enum class Kind : std::uint8_t {
    Key,              // code: Key, down
    MouseButton,      // code: MouseButton, down
    MouseMove,        // a: position, b: delta
    Scroll,           // a: notches
    GamepadButton,    // code: GamepadButton, down
    GamepadAxis,      // code: GamepadAxis, a.x: value
    JoystickStick,    // a
    JoystickTrigger,  // down
    JoystickHat,      // a
    TouchDown,        // id, a: position
    TouchMove,        // id, a: position
    TouchUp,          // id
    TouchCancel,      // id
    ViewSize,         // a: size in pixels
    Focus,            // down: focused
    Quit,             // text: the reason
    Count
  };

  Kind kind = Kind::Key;
  int code = 0;
  bool down = false;
  long long id = 0;
  glm::vec2 a{0.0f};
  glm::vec2 b{0.0f};
  std::string text;

  bool operator==(const DeviceInput&) const = default;
};

}  // namespace host
