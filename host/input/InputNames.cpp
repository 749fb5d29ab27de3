/*
 * Translates the input enums to their written control names and back. Each enum except TouchPhase
 * has a table in which position i holds the name of the enumerator with value i; NameOf indexes it
 * and Find searches it, so both directions share one spelling.
 */
#include "host/input/InputNames.h"

#include <array>

namespace host {

namespace {

// Expanded from the same list as the Key enum, so names and enumerators cannot get out of step.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames = {
#define HOST_INPUT_KEY_NAME(e, name, sc) name,
    HOST_INPUT_KEYS(HOST_INPUT_KEY_NAME)
#undef HOST_INPUT_KEY_NAME
};

// This table and the two below are written by hand in enum order. A swapped pair still compiles
// and gives wrong names, and a missing last entry leaves an empty name; a surplus one fails to
// compile.
constexpr std::array<std::string_view, static_cast<size_t>(MouseButton::Count)> kMouseNames = {
    "left", "right", "middle", "forward", "back"};

constexpr std::array<std::string_view, static_cast<size_t>(GamepadButton::Count)> kGamepadButtonNames = {
    "buttonSouth",     "buttonEast", "buttonWest", "buttonNorth", "leftShoulder", "rightShoulder", "leftStickPress",
    "rightStickPress", "start",      "select",     "dpadUp",      "dpadDown",     "dpadLeft",      "dpadRight"};

constexpr std::array<std::string_view, static_cast<size_t>(GamepadAxis::Count)> kGamepadAxisNames = {
    "leftStickX", "leftStickY", "rightStickX", "rightStickY", "leftTrigger", "rightTrigger"};

// Exact, case-sensitive match; the position found becomes the enum value.
template <class E, size_t N>
std::optional<E> Find(const std::array<std::string_view, N>& names, std::string_view name) {
  for (size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

// Count and values outside the enum give "?" instead of reading past the table. A negative value
// turns into a huge index and ends there too.
template <class E, size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, E value) {
  auto index = static_cast<size_t>(value);
  return index < N ? names[index] : std::string_view("?");
}

}  // namespace

std::string_view KeyName(Key key) { return NameOf(kKeyNames, key); }
std::optional<Key> KeyFromName(std::string_view name) { return Find<Key>(kKeyNames, name); }
std::string_view MouseButtonName(MouseButton button) { return NameOf(kMouseNames, button); }
std::optional<MouseButton> MouseButtonFromName(std::string_view name) { return Find<MouseButton>(kMouseNames, name); }
std::string_view GamepadButtonName(GamepadButton button) { return NameOf(kGamepadButtonNames, button); }
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
  return Find<GamepadButton>(kGamepadButtonNames, name);
}
std::string_view GamepadAxisName(GamepadAxis axis) { return NameOf(kGamepadAxisNames, axis); }
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) {
  return Find<GamepadAxis>(kGamepadAxisNames, name);
}

std::string_view TouchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Canceled: return "canceled";
  }
  // Reached only by a value that is none of the enumerators.
  return "?";
}

}  // namespace host
