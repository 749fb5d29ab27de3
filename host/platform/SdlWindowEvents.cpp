/*
 * Translates SDL events into the engine's WindowEvent, one at a time and without keeping state.
 * ToWindowEvent picks the case by event type, and small tables turn SDL's key and button codes
 * into the engine's own. Axis and hat readings are scaled and flipped on the way so that up is
 * positive. Codes outside the tables mostly drop the event; a key is the exception and is still
 * passed on. Gamepad and joystick input can describe the same device, so joystick events pass a
 * check that keeps them from being counted twice.
 */
#include "host/platform/SdlWindowEvents.h"

#include <algorithm>

#include <SDL.h>

namespace host {

namespace {

using Kind = WindowEvent::Kind;

std::optional<Key> KeyFromScancode(SDL_Scancode code) {
  switch (code) {
// HOST_INPUT_KEYS applies this macro to each key in its list, giving one case per key; an entry
// whose third argument is A becomes SDL_SCANCODE_A. Two entries with the same scancode would not
// compile, being duplicate cases. Scancodes name the physical key, whatever the keyboard layout.
#define HOST_INPUT_KEY_CASE(e, name, sc) \
  case SDL_SCANCODE_##sc: return Key::e;
    HOST_INPUT_KEYS(HOST_INPUT_KEY_CASE)
#undef HOST_INPUT_KEY_CASE
    default: return std::nullopt;
  }
}

std::optional<MouseButton> MouseFromSdl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    case SDL_BUTTON_X1: return MouseButton::Back;
    case SDL_BUTTON_X2: return MouseButton::Forward;
    default: return std::nullopt;
  }
}

// Face buttons are mapped by their position on the pad, not by the letter printed there, so SDL's
// A is the South button.
std::optional<GamepadButton> GamepadFromSdl(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return GamepadButton::South;
    case SDL_CONTROLLER_BUTTON_B: return GamepadButton::East;
    case SDL_CONTROLLER_BUTTON_X: return GamepadButton::West;
    case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Select;
    case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStickPress;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStickPress;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
    default: return std::nullopt;
  }
}

// SDL axes run -32768..32767 with y down; ours run -1..1 with y up, triggers 0..1.
float AxisValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

std::optional<WindowEvent> GamepadAxisEvent(Uint8 axis, Sint16 raw) {
  // The clamp matters at one end only: -32768 / 32767 is about -1.00003 and becomes -1.
  const float value = AxisValue(raw);
  WindowEvent event{.kind = Kind::GamepadAxisMotion};
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      event.gamepadAxis = GamepadAxis::LeftStickX;
      event.value = value;
      break;
    case SDL_CONTROLLER_AXIS_LEFTY:
      event.gamepadAxis = GamepadAxis::LeftStickY;
      // SDL reports a stick pushed up as negative, so a raw -32767 becomes +1 here.
      event.value = -value;
      break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      event.gamepadAxis = GamepadAxis::RightStickX;
      event.value = value;
      break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      event.gamepadAxis = GamepadAxis::RightStickY;
      event.value = -value;
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      event.gamepadAxis = GamepadAxis::LeftTrigger;
      // Triggers rest at 0 and have no negative side, so a reading below zero is held at 0.
      event.value = std::max(value, 0.0f);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      event.gamepadAxis = GamepadAxis::RightTrigger;
      event.value = std::max(value, 0.0f);
      break;
    default: return std::nullopt;
  }
  return event;
}

// Joystick events of a device SDL also reports as a game controller are left to the controller events.
bool IsPlainJoystick(SDL_JoystickID which) {
  // The lookup finds a controller only once it has been opened. It is skipped while the controller
  // subsystem is not running, when every joystick counts as plain.
  return !SDL_WasInit(SDL_INIT_GAMECONTROLLER) || SDL_GameControllerFromInstanceID(which) == nullptr;
}

// Diagonals set two bits, so up and right together give (1, 1), which is not scaled to unit
// length. A centred hat gives (0, 0).
glm::vec2 HatVector(Uint8 hat) {
  glm::vec2 value{0.0f};
  if (hat & SDL_HAT_UP) value.y += 1.0f;
  if (hat & SDL_HAT_DOWN) value.y -= 1.0f;
  if (hat & SDL_HAT_RIGHT) value.x += 1.0f;
  if (hat & SDL_HAT_LEFT) value.x -= 1.0f;
  return value;
}

// SDL gives finger positions as fractions of the window, 0 to 1, unlike the mouse positions below,
// which are in window coordinates. The finger id goes into `device` so that the down, move and up
// events of one finger can be matched.
WindowEvent TouchEvent(Kind kind, const SDL_TouchFingerEvent& finger) {
  return {.kind = kind, .position = {finger.x, finger.y}, .device = static_cast<long long>(finger.fingerId)};
}

std::optional<WindowEvent> FromWindowEvent(const SDL_WindowEvent& window) {
  switch (window.event) {
    // SDL sends this for every change of size, including those made by the program;
    // SDL_WINDOWEVENT_RESIZED may come in addition, and handling both would report one change
    // twice.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      return WindowEvent{.kind = Kind::SizeChanged,
                         .size = {static_cast<float>(window.data1), static_cast<float>(window.data2)}};
    case SDL_WINDOWEVENT_FOCUS_GAINED: return WindowEvent{.kind = Kind::FocusGained};
    case SDL_WINDOWEVENT_FOCUS_LOST: return WindowEvent{.kind = Kind::FocusLost};
    case SDL_WINDOWEVENT_MINIMIZED: return WindowEvent{.kind = Kind::Minimized};
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<WindowEvent> ToWindowEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: return WindowEvent{.kind = Kind::Quit};
    case SDL_APP_WILLENTERBACKGROUND: return WindowEvent{.kind = Kind::EnteredBackground};
    case SDL_APP_DIDENTERFOREGROUND: return WindowEvent{.kind = Kind::EnteredForeground};
    case SDL_WINDOWEVENT: return FromWindowEvent(event.window);
    // A key missing from the table still gives an event, with an empty `key`, so the receiver must
    // check it before use. `repeat` marks the presses the system generates while a key is held.
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return WindowEvent{.kind = event.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp,
                         .key = KeyFromScancode(event.key.keysym.scancode),
                         .repeat = event.key.repeat != 0};
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;  // SDL's copy of a touch
      auto button = MouseFromSdl(event.button.button);
      // Unlike an unknown key, an unknown mouse button yields no event.
      if (!button) return std::nullopt;
      return WindowEvent{.kind = event.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseButtonDown : Kind::MouseButtonUp,
                         .mouseButton = button};
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      return WindowEvent{.kind = Kind::MouseMotion,
                         .position = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)},
                         .motion = {static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)}};
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      // With a flipped ("natural") wheel SDL reports the opposite direction; multiplying by -1
      // brings it back, so a precise reading of (0, -1) becomes (0, 1).
      const float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      return WindowEvent{.kind = Kind::MouseWheel,
                         .motion = glm::vec2(event.wheel.preciseX, event.wheel.preciseY) * sign};
    }
    case SDL_CONTROLLERDEVICEADDED:
      // `which` is the device index here, the instance id in every later event of the device.
      return WindowEvent{.kind = Kind::GamepadAdded, .device = SDL_JoystickGetDeviceInstanceID(event.cdevice.which)};
    // This instance id equals the one worked out when the device was added, which lets the
    // receiver pair the two events.
    case SDL_CONTROLLERDEVICEREMOVED: return WindowEvent{.kind = Kind::GamepadRemoved, .device = event.cdevice.which};
    // `device` is not filled in for buttons or axes, so the event does not tell which of several
    // controllers it came from.
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto button = GamepadFromSdl(event.cbutton.button);
      if (!button) return std::nullopt;
      return WindowEvent{
          .kind = event.type == SDL_CONTROLLERBUTTONDOWN ? Kind::GamepadButtonDown : Kind::GamepadButtonUp,
          .gamepadButton = button};
    }
    case SDL_CONTROLLERAXISMOTION: return GamepadAxisEvent(event.caxis.axis, event.caxis.value);
    case SDL_JOYAXISMOTION:
      // Axes 0 and 1 are taken as x and y; higher ones are dropped because their meaning differs
      // from device to device. The y axis is negated below, as for the gamepad sticks.
      if (!IsPlainJoystick(event.jaxis.which) || event.jaxis.axis > 1) return std::nullopt;
      return WindowEvent{.kind = Kind::JoystickAxisMotion,
                         .value = event.jaxis.axis == 0 ? AxisValue(event.jaxis.value) : -AxisValue(event.jaxis.value),
                         .index = event.jaxis.axis};
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      if (!IsPlainJoystick(event.jbutton.which)) return std::nullopt;
      // Plain joysticks have no common button layout, so the raw button number is passed on
      // instead of a named button.
      return WindowEvent{.kind = event.type == SDL_JOYBUTTONDOWN ? Kind::JoystickButtonDown : Kind::JoystickButtonUp,
                         .index = event.jbutton.button};
    case SDL_JOYHATMOTION:
      if (!IsPlainJoystick(event.jhat.which)) return std::nullopt;
      return WindowEvent{
          .kind = Kind::JoystickHatMotion, .motion = HatVector(event.jhat.value), .index = event.jhat.hat};
    case SDL_FINGERDOWN: return TouchEvent(Kind::TouchDown, event.tfinger);
    case SDL_FINGERMOTION: return TouchEvent(Kind::TouchMove, event.tfinger);
    case SDL_FINGERUP: return TouchEvent(Kind::TouchUp, event.tfinger);
    default: return std::nullopt;
  }
}

}  // namespace host
