#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "host/input/InputNames.h"

namespace host {

// One event of the window system in the engine's own terms: what the window hands to the input
// devices and the window loop each frame. A plain value, so it can be stored, compared and replayed.
// Only the members its kind names are set.
struct WindowEvent {
  enum class Kind {
    Quit,                // the window was closed
    KeyDown,             // key, repeat
    KeyUp,               // key
    MouseButtonDown,     // mouseButton
    MouseButtonUp,       // mouseButton
    MouseMotion,         // position, motion
    MouseWheel,          // motion
    GamepadAdded,        // device
    GamepadRemoved,      // device
    GamepadButtonDown,   // gamepadButton
    GamepadButtonUp,     // gamepadButton
    GamepadAxisMotion,   // gamepadAxis, value
    JoystickAxisMotion,  // index (0 across, 1 up), value
    JoystickButtonDown,  // index
    JoystickButtonUp,    // index
    JoystickHatMotion,   // index, motion
    TouchDown,           // device (the finger), position
    TouchMove,           // device (the finger), position
    TouchUp,             // device (the finger), position
    SizeChanged,         // size
    FocusGained,
    FocusLost,
    Minimized,
    EnteredBackground,  // a phone build sent to the background
    EnteredForeground,
  };

  Kind kind = Kind::Quit;
  // Keys: none for a key the engine has no name for; repeat for the auto-repeat of a held key.
  std::optional<Key> key;
  bool repeat = false;
  std::optional<MouseButton> mouseButton;
  std::optional<GamepadButton> gamepadButton;
  std::optional<GamepadAxis> gamepadAxis;
  // Mouse: window pixels from the top-left corner. Touches: 0..1 of the window from the top-left.
  glm::vec2 position{0.0f};
  // Mouse motion in window pixels (y down); wheel notches (y > 0 away from the user); a hat's
  // direction (each of x, y one of -1, 0, 1, y up).
  glm::vec2 motion{0.0f};
  // Stick and trigger values: sticks -1..1 with y up, triggers 0..1.
  float value = 0.0f;
  int index = 0;
  // The gamepad's instance id, or the finger's id.
  long long device = 0;
  // The new size of the window's drawing surface in pixels.
  glm::vec2 size{0.0f};

  bool operator==(const WindowEvent&) const = default;
};

}  // namespace host
