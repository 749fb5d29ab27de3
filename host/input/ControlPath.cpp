/*
 * Turns textual control paths into readable controls, and reads those controls from the device
 * state. Resolver splits a path at its slashes, checks the device layout and hands the remaining
 * parts to that device's method, which builds InputControl records through Make or throws through
 * Fail. Read later switches on the record's source and uses its index, part or name to query
 * InputDevices, with FromButton and FromVector bringing the answers into one ControlReading shape.
 * Parsing and reading share no state but the record, so what a device method stores in index must
 * match what Read expects for that source.
 */
#include "host/input/ControlPath.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "host/input/InputDevices.h"
#include "host/platform/TextExcerpt.h"

namespace host {

namespace {

using Source = InputControl::Source;
using Part = InputControl::Part;

// Goes through unsigned char because std::tolower is undefined for negative values, which plain
// char can hold for non-ASCII bytes.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Keeps empty pieces, so "a//b" gives "a", "" and "b", and an empty path gives one empty piece.
// Callers can therefore tell a doubled or trailing slash from a clean path and reject it.
std::vector<std::string> Split(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    parts.emplace_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

// Case-blind lookups in the name tables.
template <class E>
std::optional<E> FindName(std::string_view name, std::string_view (*nameOf)(E), int count) {
  std::string wanted = Lower(name);
  // Walks the enum by number, so E must run without gaps from 0 to count - 1 and nameOf must
  // accept each of those values.
  for (int i = 0; i < count; ++i)
    if (Lower(nameOf(static_cast<E>(i))) == wanted) return static_cast<E>(i);
  return std::nullopt;
}

// Leaves out Whole on purpose: a whole control is asked for by giving no part at all, which
// VectorPart handles.
std::optional<Part> PartFromName(std::string_view name) {
  std::string n = Lower(name);
  if (n == "x") return Part::X;
  if (n == "y") return Part::Y;
  if (n == "up") return Part::Up;
  if (n == "down") return Part::Down;
  if (n == "left") return Part::Left;
  if (n == "right") return Part::Right;
  return std::nullopt;
}

// Holds one path while it is being resolved. The path is copied so that error messages and the
// resulting controls can carry it after the caller's string_view is gone.
class Resolver {
 public:
  explicit Resolver(std::string_view path) : path_(path) {}

  std::vector<InputControl> Run() {
    std::vector<std::string> parts = Split(path_);
    // Guarantees that rest below has at least one element and that rest[0] is not empty; the
    // device methods read rest[0] without checking again.
    if (parts.size() < 2 || parts[0].empty() || parts[1].empty()) Fail("expected <Device>/control");
    std::string layout = parts[0];
    std::vector<std::string> rest(parts.begin() + 1, parts.end());
    // Without a device there is no table to look a control name up in, so only a usage makes sense
    // after the star.
    if (layout == "*") {
      if (rest.size() != 1 || !IsUsage(rest[0])) Fail("a path for any device ('*') needs one {Usage}");
      return Usage(std::nullopt, rest[0]);
    }
    // The minimum of three characters rejects "<>" and leaves at least one character for the
    // substr below.
    if (layout.size() < 3 || layout.front() != '<' || layout.back() != '>') Fail("the device must be written <Layout>");
    // Lowered once here; the comparisons below and the ones in Usage rely on it.
    std::string device = Lower(layout.substr(1, layout.size() - 2));
    // Devices this build does not have: such bindings stay silent.
    if (device == "xrcontroller" || device == "xrhmd" || device == "trackeddevice" || device == "pen" ||
        device == "oculustouchcontroller" || device == "openvrcontrollerwmr")
      return {};
    // Usages are tested before the device dispatch, so the device methods do not have to deal with
    // names in braces.
    if (IsUsage(rest[0])) {
      if (rest.size() != 1) Fail("nothing may follow a {Usage}");
      return Usage(device, rest[0]);
    }
    if (device == "keyboard") return Keyboard(rest);
    if (device == "mouse") return Mouse(rest);
    if (device == "pointer") return PointerControls(rest);
    if (device == "gamepad") return Gamepad(rest);
    if (device == "joystick") return Joystick(rest);
    if (device == "touchscreen") return Touchscreen(rest);
    if (device == "onscreen") return OnScreen(rest);
    Fail("unknown device layout '" + layout + "'");
  }

 private:
  // Being noreturn lets methods end in a call to Fail without a return value, and lets code after
  // a failed check dereference its optional.
  [[noreturn]] void Fail(const std::string& why) const {
    throw ControlPathError("control path '" + Excerpt(path_) + "': " + Excerpt(why, 200));
  }

  // More than two characters are required, so "{}" is not a usage and is looked up as an ordinary
  // control name.
  static bool IsUsage(const std::string& part) { return part.size() > 2 && part.front() == '{' && part.back() == '}'; }

  InputControl Make(Source source, InputDeviceKind device, int index = 0, Part part = Part::Whole) const {
    InputControl control;
    control.source = source;
    control.device = device;
    control.index = index;
    control.part = part;
    control.path = path_;
    return control;
  }

  // For two-dimensional controls: an optional /x, /y, /up, /down, /left or /right after the name.
  Part VectorPart(const std::vector<std::string>& rest, size_t at) const {
    if (rest.size() <= at) return Part::Whole;
    if (rest.size() > at + 1) Fail("too many parts");
    auto part = PartFromName(rest[at]);
    if (!part) Fail("unknown part '" + rest[at] + "'");
    return *part;
  }

  // For controls that cannot be split further. The count must be at least 1, because the message
  // names the element before the surplus one.
  void NoMore(const std::vector<std::string>& rest, size_t count) const {
    if (rest.size() > count) Fail("'" + rest[count - 1] + "' has no part '" + rest[count] + "'");
  }

  std::vector<InputControl> Usage(std::optional<std::string> device, const std::string& usage) const {
    std::string u = Lower(usage.substr(1, usage.size() - 2));
    // An absent device matches every layout; otherwise the layout names passed in must be lower
    // case, as device is.
    auto on = [&](const char* layout) { return !device || *device == layout; };
    std::vector<InputControl> out;
    if (u == "submit") {
      if (on("keyboard")) out.push_back(Make(Source::Key, InputDeviceKind::Keyboard, int(Key::Enter)));
      if (on("gamepad"))
        out.push_back(Make(Source::GamepadButton, InputDeviceKind::Gamepad, int(GamepadButton::South)));
    } else if (u == "cancel" || u == "back") {
      if (on("keyboard")) out.push_back(Make(Source::Key, InputDeviceKind::Keyboard, int(Key::Escape)));
      if (on("gamepad")) out.push_back(Make(Source::GamepadButton, InputDeviceKind::Gamepad, int(GamepadButton::East)));
    } else if (u == "primaryaction") {
      if (on("mouse")) out.push_back(Make(Source::MouseButton, InputDeviceKind::Mouse, int(MouseButton::Left)));
      if (on("gamepad"))
        out.push_back(Make(Source::GamepadButton, InputDeviceKind::Gamepad, int(GamepadButton::South)));
      if (on("joystick")) out.push_back(Make(Source::JoystickTrigger, InputDeviceKind::Joystick));
    } else if (u == "hatswitch") {
      if (on("joystick")) out.push_back(Make(Source::JoystickHat, InputDeviceKind::Joystick));
    } else if (u == "primary2daxis") {
      if (on("gamepad")) out.push_back(Make(Source::GamepadStick, InputDeviceKind::Gamepad, 0));
      if (on("joystick")) out.push_back(Make(Source::JoystickStick, InputDeviceKind::Joystick));
    } else if (u == "point") {
      if (on("mouse")) out.push_back(Make(Source::MousePosition, InputDeviceKind::Mouse));
      if (on("pointer")) out.push_back(Make(Source::PointerPosition, InputDeviceKind::Pointer));
    } else {
      Fail("unknown usage " + usage);
    }
    return out;
  }

  std::vector<InputControl> Keyboard(const std::vector<std::string>& rest) const {
    NoMore(rest, 1);
    // Handled apart from the key table because it is read through its own source, not through one
    // key's index.
    if (Lower(rest[0]) == "anykey") return {Make(Source::AnyKey, InputDeviceKind::Keyboard)};
    auto key = FindName<Key>(rest[0], &KeyName, int(Key::Count));
    if (!key) Fail("the keyboard has no key '" + rest[0] + "'");
    return {Make(Source::Key, InputDeviceKind::Keyboard, int(*key))};
  }

  std::vector<InputControl> Mouse(const std::vector<std::string>& rest) const {
    std::string name = Lower(rest[0]);
    // Two names map to the left button, since "press" is accepted as a synonym for "leftButton".
    const std::pair<const char*, MouseButton> buttons[] = {
        {"leftbutton", MouseButton::Left},       {"press", MouseButton::Left},
        {"rightbutton", MouseButton::Right},     {"middlebutton", MouseButton::Middle},
        {"forwardbutton", MouseButton::Forward}, {"backbutton", MouseButton::Back}};
    for (auto& [text, button] : buttons)
      if (name == text) {
        NoMore(rest, 1);
        return {Make(Source::MouseButton, InputDeviceKind::Mouse, int(button))};
      }
    // Index is unused for these two-dimensional sources and stays 0; the part alone selects what
    // Read returns.
    if (name == "position") return {Make(Source::MousePosition, InputDeviceKind::Mouse, 0, VectorPart(rest, 1))};
    if (name == "delta") return {Make(Source::MouseDelta, InputDeviceKind::Mouse, 0, VectorPart(rest, 1))};
    if (name == "scroll") return {Make(Source::MouseScroll, InputDeviceKind::Mouse, 0, VectorPart(rest, 1))};
    Fail("the mouse has no control '" + rest[0] + "'");
  }

  std::vector<InputControl> PointerControls(const std::vector<std::string>& rest) const {
    std::string name = Lower(rest[0]);
    if (name == "position") return {Make(Source::PointerPosition, InputDeviceKind::Pointer, 0, VectorPart(rest, 1))};
    if (name == "delta") return {Make(Source::PointerDelta, InputDeviceKind::Pointer, 0, VectorPart(rest, 1))};
    if (name == "press") {
      NoMore(rest, 1);
      return {Make(Source::PointerPress, InputDeviceKind::Pointer)};
    }
    Fail("the pointer has no control '" + rest[0] + "'");
  }

  std::vector<InputControl> Gamepad(const std::vector<std::string>& rest) const {
    std::string name = Lower(rest[0]);
    // The indexes 0 for left and 1 for right are the convention Read relies on when it picks the
    // axes, both here and for the triggers below.
    if (name == "leftstick" || name == "rightstick")
      return {Make(Source::GamepadStick, InputDeviceKind::Gamepad, name == "leftstick" ? 0 : 1, VectorPart(rest, 1))};
    if (name == "lefttrigger" || name == "righttrigger") {
      NoMore(rest, 1);
      return {Make(Source::GamepadTrigger, InputDeviceKind::Gamepad, name == "lefttrigger" ? 0 : 1)};
    }
    if (name == "dpad") {
      Part part = VectorPart(rest, 1);
      // A single direction is one physical button, so "dpad/up" becomes a plain GamepadButton
      // control and reads like other buttons. Only the whole pad and its x and y need the combined
      // GamepadDpad source.
      const std::pair<Part, GamepadButton> directions[] = {{Part::Up, GamepadButton::DpadUp},
                                                           {Part::Down, GamepadButton::DpadDown},
                                                           {Part::Left, GamepadButton::DpadLeft},
                                                           {Part::Right, GamepadButton::DpadRight}};
      for (auto& [p, button] : directions)
        if (part == p) return {Make(Source::GamepadButton, InputDeviceKind::Gamepad, int(button))};
      return {Make(Source::GamepadDpad, InputDeviceKind::Gamepad, 0, part)};
    }
    NoMore(rest, 1);
    auto button = FindName<GamepadButton>(rest[0], &GamepadButtonName, int(GamepadButton::Count));
    // Buttons ordered at or after DpadUp in the enum are refused by their own names, which leaves
    // "dpad/up" and its siblings as the way to write them. Moving enum entries across DpadUp
    // changes which names are accepted.
    if (!button || *button >= GamepadButton::DpadUp) Fail("the gamepad has no control '" + rest[0] + "'");
    return {Make(Source::GamepadButton, InputDeviceKind::Gamepad, int(*button))};
  }

  std::vector<InputControl> Joystick(const std::vector<std::string>& rest) const {
    std::string name = Lower(rest[0]);
    if (name == "stick") return {Make(Source::JoystickStick, InputDeviceKind::Joystick, 0, VectorPart(rest, 1))};
    if (name == "hat") return {Make(Source::JoystickHat, InputDeviceKind::Joystick, 0, VectorPart(rest, 1))};
    if (name == "trigger") {
      NoMore(rest, 1);
      return {Make(Source::JoystickTrigger, InputDeviceKind::Joystick)};
    }
    Fail("the joystick has no control '" + rest[0] + "'");
  }

  // primaryTouch/x, touch*/x, touchN/x, or x for the primary touch; x is position, delta, press or tap.
  std::vector<InputControl> Touchscreen(const std::vector<std::string>& rest) const {
    std::string first = Lower(rest[0]);
    // Slots to build controls for, with -1 standing for the primary touch. The index at marks
    // where the control name stands: 1 after a touch selector, 0 when the selector is left out.
    std::vector<int> slots;
    size_t at = 1;
    if (first == "primarytouch") {
      slots = {-1};
    } else if (first == "touch*") {
      // The wildcard makes one control per slot, so a single binding can yield several controls
      // that are read independently.
      for (int slot = 0; slot < InputDevices::kMaxTouches; ++slot) slots.push_back(slot);
    } else if (first.rfind("touch", 0) == 0 && first.size() > 5 &&
               std::all_of(first.begin() + 5, first.end(),
                           [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
      int slot = std::stoi(first.substr(5));
      if (slot >= InputDevices::kMaxTouches)
        Fail("touches go from touch0 to touch" + std::to_string(InputDevices::kMaxTouches - 1));
      slots = {slot};
    } else {
      // The first part is already the control name: "<Touchscreen>/position" reads the primary
      // touch, just as "<Touchscreen>/primaryTouch/position" does.
      slots = {-1};
      at = 0;
    }
    // Catches a selector with nothing behind it, such as "<Touchscreen>/touch0", before rest[at]
    // is read.
    if (rest.size() <= at) Fail("name a touch control (position, delta, press or tap)");
    std::string control = Lower(rest[at]);
    Source source;
    Part part = Part::Whole;
    if (control == "position") {
      source = Source::TouchPosition;
      part = VectorPart(rest, at + 1);
    } else if (control == "delta") {
      source = Source::TouchDelta;
      part = VectorPart(rest, at + 1);
    } else if (control == "press") {
      source = Source::TouchPress;
      NoMore(rest, at + 1);
    } else if (control == "tap") {
      source = Source::TouchTap;
      NoMore(rest, at + 1);
    } else {
      Fail("a touch has no control '" + rest[at] + "'");
    }
    std::vector<InputControl> out;
    for (int slot : slots) out.push_back(Make(source, InputDeviceKind::Touchscreen, slot, part));
    return out;
  }

  // <OnScreen>/Name is the control's button; <OnScreen>/Name/vector its stick or pad value, with /x ... parts.
  std::vector<InputControl> OnScreen(const std::vector<std::string>& rest) const {
    InputControl control = Make(Source::OnScreenButton, InputDeviceKind::OnScreen);
    control.name = rest[0];
    if (rest.size() == 1) return {control};
    control.source = Source::OnScreenVector;
    if (Lower(rest[1]) == "vector") {
      control.part = VectorPart(rest, 2);
    } else {
      control.part = VectorPart(rest, 1);
    }
    return {control};
  }

  std::string path_;
};

// The edges are copied independently of held. A press and release within one frame gives magnitude
// 0 with wentDown set, and InputAction::Update depends on that to notice quick presses.
ControlReading FromButton(const ButtonState& state) {
  ControlReading reading;
  reading.value.x = reading.magnitude = state.held ? 1.0f : 0.0f;
  reading.wentDown = state.wentDown;
  reading.wentUp = state.wentUp;
  return reading;
}

// Reduces a vector to the requested part and sets no edge flags. For (-0.6, 0.8), Whole has
// magnitude 1.0, X reads -0.6 with magnitude 0.6, Left reads 0.6, Up reads 0.8, and Right and Down
// read 0.
ControlReading FromVector(glm::vec2 value, Part part) {
  ControlReading reading;
  switch (part) {
    case Part::Whole:
      reading.value = value;
      reading.isVector = true;
      reading.magnitude = std::sqrt(value.x * value.x + value.y * value.y);
      return reading;
    case Part::X: reading.value.x = value.x; break;
    case Part::Y: reading.value.x = value.y; break;
    // The four directions are clamped at zero so that opposite ones are not active together; Down
    // and Left flip the sign to report a positive amount.
    case Part::Up: reading.value.x = std::max(value.y, 0.0f); break;
    case Part::Down: reading.value.x = std::max(-value.y, 0.0f); break;
    case Part::Left: reading.value.x = std::max(-value.x, 0.0f); break;
    case Part::Right: reading.value.x = std::max(value.x, 0.0f); break;
  }
  reading.magnitude = std::fabs(reading.value.x);
  return reading;
}

}  // namespace

// Picking a part makes the control one-dimensional, so both the source and the part decide. A new
// two-dimensional source must be listed here as well as in Read.
bool InputControl::IsVector() const {
  switch (source) {
    case Source::MousePosition:
    case Source::MouseDelta:
    case Source::MouseScroll:
    case Source::PointerPosition:
    case Source::PointerDelta:
    case Source::GamepadStick:
    case Source::GamepadDpad:
    case Source::JoystickStick:
    case Source::JoystickHat:
    case Source::TouchPosition:
    case Source::TouchDelta:
    case Source::OnScreenVector: return part == Part::Whole;
    default: return false;
  }
}

std::vector<InputControl> ControlPath::Resolve(std::string_view path) { return Resolver(path).Run(); }

ControlReading ControlPath::Read(const InputControl& control, const InputDevices& devices, bool honourClaims) {
  const bool mouseFree = !(honourClaims && devices.MouseClaimed());
  // Slot numbers below 0 mean the primary touch. Null covers both no touch and a claimed one, and
  // the touch cases below turn it into a zero or released reading.
  auto touchAt = [&](int slot) -> const Touch* {
    const Touch* touch = slot < 0 ? devices.PrimaryTouch() : devices.TouchInSlot(slot);
    if (touch && honourClaims && devices.TouchClaimed(touch->id)) return nullptr;
    return touch;
  };
  // The pointer is the primary touch while there is one, else the mouse.
  auto pointerFree = [&] {
    if (const Touch* primary = devices.PrimaryTouch()) return !(honourClaims && devices.TouchClaimed(primary->id));
    return mouseFree;
  };
  switch (control.source) {
    case Source::Key: return FromButton(devices.KeyState(static_cast<Key>(control.index)));
    case Source::AnyKey: return FromButton(devices.AnyKey());
    case Source::MouseButton:
      return mouseFree ? FromButton(devices.MouseButtonState(static_cast<MouseButton>(control.index)))
                       : ControlReading{};
    // Position is reported even while the mouse is claimed; the claim quiets the buttons, delta
    // and scroll.
    case Source::MousePosition: return FromVector(devices.MousePosition(), control.part);
    case Source::MouseDelta: return FromVector(mouseFree ? devices.MouseDelta() : glm::vec2(0.0f), control.part);
    case Source::MouseScroll: return FromVector(mouseFree ? devices.Scroll() : glm::vec2(0.0f), control.part);
    case Source::PointerPosition: return FromVector(devices.PointerPosition(), control.part);
    case Source::PointerDelta:
      return FromVector(pointerFree() ? devices.PointerDelta() : glm::vec2(0.0f), control.part);
    case Source::PointerPress: return pointerFree() ? FromButton(devices.PointerPress()) : ControlReading{};
    case Source::GamepadButton:
      return FromButton(devices.GamepadButtonState(static_cast<GamepadButton>(control.index)));
    case Source::GamepadStick: {
      glm::vec2 value = control.index == 0 ? glm::vec2(devices.GamepadAxisValue(GamepadAxis::LeftStickX),
                                                       devices.GamepadAxisValue(GamepadAxis::LeftStickY))
                                           : glm::vec2(devices.GamepadAxisValue(GamepadAxis::RightStickX),
                                                       devices.GamepadAxisValue(GamepadAxis::RightStickY));
      return FromVector(value, control.part);
    }
    case Source::GamepadTrigger: {
      // A trigger is analog and reports no edges. Presses are found in InputAction::Update, which
      // compares the magnitude with the press point from one frame to the next.
      ControlReading reading;
      reading.value.x = reading.magnitude =
          devices.GamepadAxisValue(control.index == 0 ? GamepadAxis::LeftTrigger : GamepadAxis::RightTrigger);
      return reading;
    }
    case Source::GamepadDpad: {
      auto held = [&](GamepadButton b) { return devices.GamepadButtonState(b).held ? 1.0f : 0.0f; };
      // Opposite buttons cancel out: left and right together give x = 0. Up is positive y, and a
      // diagonal such as (1, 1) is not normalized, so its magnitude is about 1.41.
      glm::vec2 value(held(GamepadButton::DpadRight) - held(GamepadButton::DpadLeft),
                      held(GamepadButton::DpadUp) - held(GamepadButton::DpadDown));
      ControlReading reading = FromVector(value, control.part);
      // FromVector leaves the edge flags unset, so they are gathered here from the four buttons.
      for (GamepadButton b :
           {GamepadButton::DpadUp, GamepadButton::DpadDown, GamepadButton::DpadLeft, GamepadButton::DpadRight}) {
        reading.wentDown |= devices.GamepadButtonState(b).wentDown;
        reading.wentUp |= devices.GamepadButtonState(b).wentUp;
      }
      return reading;
    }
    case Source::JoystickStick: return FromVector(devices.JoystickStick(), control.part);
    case Source::JoystickTrigger: return FromButton(devices.JoystickTrigger());
    case Source::JoystickHat: return FromVector(devices.JoystickHat(), control.part);
    case Source::TouchPosition: {
      const Touch* touch = touchAt(control.index);
      return FromVector(touch ? touch->position : glm::vec2(0.0f), control.part);
    }
    case Source::TouchDelta: {
      const Touch* touch = touchAt(control.index);
      return FromVector(touch ? touch->delta : glm::vec2(0.0f), control.part);
    }
    case Source::TouchPress: {
      const Touch* touch = touchAt(control.index);
      ButtonState state;
      if (touch) {
        // An ended or canceled touch can still be present in the frame it finishes, so its phase
        // decides whether it counts as held.
        bool ended = touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled;
        state.held = !ended;
        // A touch that began and ended within one frame shows only its last phase. If its start
        // time is not before Now(), it still reports wentDown, together with wentUp and held =
        // false.
        state.wentDown = touch->phase == TouchPhase::Began || (ended && touch->startTime >= devices.Now());
        state.wentUp = ended;
      }
      return FromButton(state);
    }
    case Source::TouchTap: {
      const Touch* touch = touchAt(control.index);
      ButtonState state;
      // Held and wentDown come from the same flag, so a tap reads as pressed for as long as the
      // touch carries it. The null test must come first.
      state.held = state.wentDown = touch && touch->tapped;
      return FromButton(state);
    }
    case Source::OnScreenButton: {
      // Looked up by name on each read; while no such control is found, the button reads as
      // released and the vector below as zero.
      const VirtualControl* on = devices.FindVirtual(control.name);
      return on ? FromButton(on->button) : ControlReading{};
    }
    case Source::OnScreenVector: {
      const VirtualControl* on = devices.FindVirtual(control.name);
      return FromVector(on ? on->vector : glm::vec2(0.0f), control.part);
    }
  }
  return {};
}

}  // namespace host
