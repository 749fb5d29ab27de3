/*
 * Turns window events, recorded inputs and on-screen control values into one per-frame state of
 * the devices. BeginFrame clears what belonged to the last frame, the setters record the new
 * input, and EndFrame derives the pointer, runs the samplers and picks the active device.
 * HandleEvent and Apply lead into the same setters, so live and replayed input take one path. The
 * pointer and the active device are settled only in EndFrame, so read them after it.
 */
#include "host/input/InputDevices.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>

#include "host/Engine.h"

namespace host {

std::string_view ActiveInputName(ActiveInput input) {
  switch (input) {
    case ActiveInput::KeyboardMouse: return "keyboardMouse";
    case ActiveInput::Gamepad: return "gamepad";
    case ActiveInput::Touch: return "touch";
  }
  return "keyboardMouse";
}

ActiveInput InputDevices::DefaultActiveInput() {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
  return ActiveInput::Touch;
#else
  return ActiveInput::KeyboardMouse;
#endif
}

InputDevices::InputDevices() = default;

InputDevices::~InputDevices() = default;

void InputDevices::Attach(Engine& engine) {
  engine.AttachService<InputDevices>(this);
  // `reported` lives on between frames. It starts empty, which differs from any value, so the
  // first frame emits the event even for the default device; later frames emit only on a change.
  // The handler holds `this`, so the devices must exist while the engine runs it.
  engine.AddPhaseHandler(FramePhase::Input, [this, &engine, reported = std::optional<ActiveInput>()]() mutable {
    RunFrame(engine.Time().UnscaledTimeExact());
    if (reported != active_) {
      reported = active_;
      engine.Emit("input", {{"device", std::string(ActiveInputName(active_))}});
    }
  });
}

void InputDevices::RunFrame(double now) {
  BeginFrame(now);
  // A source may remove itself while running: walk a copy.
  auto sources = sources_;
  for (auto& [id, source] : sources) source(*this);
  EndFrame();
}

// Flags are set only on a real change, so repeating the current state does nothing. Down then up
// within one frame leaves held false with both flags true, so a quick press is not lost.
void InputDevices::Press(ButtonState& state, bool down) {
  if (down && !state.held) {
    state.held = true;
    state.wentDown = true;
  } else if (!down && state.held) {
    state.held = false;
    state.wentUp = true;
  }
}

// Held states, positions, axes and on-screen vectors carry over until a setter changes them.
void InputDevices::BeginFrame(double now) {
  now_ = now;
  auto clear = [](ButtonState& state) { state.wentDown = state.wentUp = false; };
  for (auto& key : keys_) clear(key);
  clear(anyKey_);
  for (auto& button : mouse_) clear(button);
  for (auto& button : gamepad_) clear(button);
  clear(joystickTrigger_);
  clear(pointerPress_);
  for (auto& [name, control] : virtual_) clear(control.button);
  mouseDelta_ = glm::vec2(0.0f);
  scroll_ = glm::vec2(0.0f);
  pointerDelta_ = glm::vec2(0.0f);
  // Ended touches stay in the list for the frame they end in, so readers can see them. They must
  // go before the loop below, which would turn them back into Stationary ones.
  std::erase_if(touches_, [](const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
  });
  for (Touch& touch : touches_) {
    touch.phase = TouchPhase::Stationary;
    touch.moved = false;
    touch.delta = glm::vec2(0.0f);
  }
  mouseClaimed_ = false;
  claimedTouches_.clear();
}

// The last match wins: a key press and a new touch in one frame give Touch. With no match active_
// keeps its value.
void InputDevices::DetectActiveDevice() {
  constexpr float kPushed = 0.5f;
  auto wentDown = [](const auto& buttons) {
    return std::any_of(buttons.begin(), buttons.end(), [](const ButtonState& b) { return b.wentDown; });
  };
  auto length = [](glm::vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); };
  bool pushed = false;
  for (size_t i = 0; i < gamepadAxes_.size(); ++i) {
    // Only crossing the threshold counts: 0.3 to 0.7 does, staying at 0.7 does not, so a stick
    // held over does not take the choice back every frame.
    pushed = pushed || (std::abs(gamepadAxes_[i]) >= kPushed && std::abs(lastGamepadAxes_[i]) < kPushed);
    lastGamepadAxes_[i] = gamepadAxes_[i];
  }
  // The joystick is measured by its length, not per axis: (0.4, 0.4) is about 0.57 long and
  // counts, though neither axis reaches half.
  pushed = pushed || (length(joystickStick_) >= kPushed && length(lastJoystickStick_) < kPushed);
  lastJoystickStick_ = joystickStick_;

  // A mouse held by the UI (a button, a slider, an on-screen control) is not playing the game.
  const bool mouseUsed =
      !mouseClaimed_ && (wentDown(mouse_) || mouseDelta_ != glm::vec2(0.0f) || scroll_ != glm::vec2(0.0f));
  if (anyKey_.wentDown || mouseUsed) active_ = ActiveInput::KeyboardMouse;
  if (pushed || wentDown(gamepad_) || joystickTrigger_.wentDown) active_ = ActiveInput::Gamepad;
  // Began this frame (a tap may also have ended in it).
  if (std::any_of(touches_.begin(), touches_.end(), [this](const Touch& t) { return t.startTime >= now_; }))
    active_ = ActiveInput::Touch;
}

// The order matters: samplers can read the finished pointer, and DetectActiveDevice needs the
// mouse claims that samplers make.
void InputDevices::EndFrame() {
  if (const Touch* primary = PrimaryTouch()) {
    pointerPosition_ = primary->position;
    pointerDelta_ = primary->delta;
    bool began = primary->phase == TouchPhase::Began;
    bool ended = primary->phase == TouchPhase::Ended || primary->phase == TouchPhase::Canceled;
    pointerPress_.held = !ended;
    pointerPress_.wentDown = began;
    pointerPress_.wentUp = ended;
  } else {
    pointerPosition_ = mousePosition_;
    pointerDelta_ = mouseDelta_;
    const ButtonState& left = MouseButtonState(MouseButton::Left);
    // A touch that ended last frame leaves the press up without a new transition.
    pointerPress_.held = left.held;
    pointerPress_.wentDown = left.wentDown;
    pointerPress_.wentUp = left.wentUp;
  }
  auto samplers = samplers_;
  for (auto& [id, sampler] : samplers) sampler(*this);
  DetectActiveDevice();
}

// Sources and samplers draw ids from one counter, so an id names one entry across both lists and
// Remove can search both.
InputDevices::SourceId InputDevices::AddSource(std::function<void(InputDevices&)> source) {
  sources_.emplace_back(nextId_, std::move(source));
  return nextId_++;
}

InputDevices::SourceId InputDevices::AddControlSampler(std::function<void(InputDevices&)> sampler) {
  samplers_.emplace_back(nextId_, std::move(sampler));
  return nextId_++;
}

bool InputDevices::Remove(SourceId id) {
  auto match = [id](const auto& entry) { return entry.first == id; };
  return std::erase_if(sources_, match) + std::erase_if(samplers_, match) > 0;
}

// The setters call this before any check or clamp, so the observer also gets inputs that then
// change nothing, such as a repeated key down. On-screen control values are not reported.
void InputDevices::Observe(DeviceInput::Kind kind, int code, bool down, long long id, glm::vec2 a, glm::vec2 b) {
  if (observer_) observer_(DeviceInput{.kind = kind, .code = code, .down = down, .id = id, .a = a, .b = b});
}

// The setters index arrays with these codes unchecked, so codes outside the enum are dropped here.
// An installed observer is told of replayed input too.
void InputDevices::Apply(const DeviceInput& input) {
  using Kind = DeviceInput::Kind;
  switch (input.kind) {
    case Kind::Key:
      if (input.code >= 0 && input.code < static_cast<int>(Key::Count)) SetKey(Key(input.code), input.down);
      break;
    case Kind::MouseButton:
      if (input.code >= 0 && input.code < static_cast<int>(MouseButton::Count))
        SetMouseButton(MouseButton(input.code), input.down);
      break;
    case Kind::MouseMove: MoveMouse(input.a, input.b); break;
    case Kind::Scroll: AddScroll(input.a); break;
    case Kind::GamepadButton:
      if (input.code >= 0 && input.code < static_cast<int>(GamepadButton::Count))
        SetGamepadButton(GamepadButton(input.code), input.down);
      break;
    case Kind::GamepadAxis:
      if (input.code >= 0 && input.code < static_cast<int>(GamepadAxis::Count))
        SetGamepadAxis(GamepadAxis(input.code), input.a.x);
      break;
    case Kind::JoystickStick: SetJoystickStick(input.a); break;
    case Kind::JoystickTrigger: SetJoystickTrigger(input.down); break;
    case Kind::JoystickHat: SetJoystickHat(input.a); break;
    case Kind::TouchDown: TouchDown(input.id, input.a); break;
    case Kind::TouchMove: TouchMove(input.id, input.a); break;
    case Kind::TouchUp: TouchUp(input.id); break;
    case Kind::TouchCancel: TouchCancel(input.id); break;
    case Kind::ViewSize: SetViewSize(input.a); break;
    case Kind::Focus:
    case Kind::Quit:
    case Kind::Count: break;
  }
}

void InputDevices::SetViewSize(glm::vec2 size) {
  Observe(DeviceInput::Kind::ViewSize, 0, false, 0, size);
  viewSize_ = size;
}

void InputDevices::AddScroll(glm::vec2 notches) {
  Observe(DeviceInput::Kind::Scroll, 0, false, 0, notches);
  scroll_ += notches;
}

void InputDevices::SetJoystickStick(glm::vec2 value) {
  Observe(DeviceInput::Kind::JoystickStick, 0, false, 0, value);
  joystickStick_ = value;
}

void InputDevices::SetJoystickTrigger(bool down) {
  Observe(DeviceInput::Kind::JoystickTrigger, 0, down);
  Press(joystickTrigger_, down);
}

void InputDevices::SetJoystickHat(glm::vec2 value) {
  Observe(DeviceInput::Kind::JoystickHat, 0, false, 0, value);
  joystickHat_ = value;
}

void InputDevices::SetKey(Key key, bool down) {
  Observe(DeviceInput::Kind::Key, static_cast<int>(key), down);
  ButtonState& state = keys_[static_cast<size_t>(key)];
  // keysHeld_ may move only when the held state really changes; counting a repeated down would
  // leave any key held after the release.
  bool was = state.held;
  Press(state, down);
  if (state.held != was) {
    keysHeld_ += state.held ? 1 : -1;
    RefreshAnyKey();
  }
}

// Press ignores an unchanged state. For A down, B down, A up, B up the count runs 1, 2, 1, 0, and
// only the first and last steps set a flag on anyKey_.
void InputDevices::RefreshAnyKey() { Press(anyKey_, keysHeld_ > 0); }

void InputDevices::SetMouseButton(MouseButton button, bool down) {
  Observe(DeviceInput::Kind::MouseButton, static_cast<int>(button), down);
  Press(mouse_[static_cast<size_t>(button)], down);
}

void InputDevices::MoveMouseTo(glm::vec2 position) { MoveMouse(position, position - mousePosition_); }

// The last position wins while the deltas of a frame add up, so motion can be fed even when the
// position stays the same.
void InputDevices::MoveMouse(glm::vec2 position, glm::vec2 delta) {
  Observe(DeviceInput::Kind::MouseMove, 0, false, 0, position, delta);
  mousePosition_ = position;
  mouseDelta_ += delta;
}

void InputDevices::SetGamepadButton(GamepadButton button, bool down) {
  Observe(DeviceInput::Kind::GamepadButton, static_cast<int>(button), down);
  Press(gamepad_[static_cast<size_t>(button)], down);
}

// Triggers run from 0 to 1, other axes from -1 to 1: -0.2 on a trigger becomes 0, -1.3 on a stick
// becomes -1. The observer gets the value before clamping.
void InputDevices::SetGamepadAxis(GamepadAxis axis, float value) {
  Observe(DeviceInput::Kind::GamepadAxis, static_cast<int>(axis), false, 0, {value, 0.0f});
  bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
  gamepadAxes_[static_cast<size_t>(axis)] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

// An id blocks a new touch only while its own touch is live. If a lone finger in slot 0 lifts and
// lands again within one frame, the ended touch stays and a second entry with the same id takes
// slot 1.
void InputDevices::TouchDown(long long id, glm::vec2 position) {
  Observe(DeviceInput::Kind::TouchDown, 0, false, id, position);
  if (std::any_of(touches_.begin(), touches_.end(), [id](const Touch& t) {
        return t.id == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
      }))
    return;
  int slot = 0;
  while (slot < kMaxTouches && TouchInSlot(slot)) ++slot;
  if (slot == kMaxTouches) return;  // more fingers than the screen tracks
  Touch touch;
  touch.id = id;
  touch.slot = slot;
  touch.position = touch.startPosition = position;
  // This is the frame's time, not the event's: a touch that begins in this frame gets exactly
  // now_, which is how DetectActiveDevice finds new touches.
  touch.startTime = now_;
  touch.phase = TouchPhase::Began;
  touches_.push_back(touch);
}

void InputDevices::TouchMove(long long id, glm::vec2 position) {
  Observe(DeviceInput::Kind::TouchMove, 0, false, id, position);
  for (Touch& touch : touches_) {
    if (touch.id != id || touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) continue;
    if (position == touch.position) return;
    touch.delta += position - touch.position;
    touch.position = position;
    touch.moved = true;
    // Began must survive moves made in the first frame, or EndFrame would not see the touch as a
    // new pointer press.
    if (touch.phase != TouchPhase::Began) touch.phase = TouchPhase::Moved;
    return;
  }
}

void InputDevices::TouchUp(long long id) {
  Observe(DeviceInput::Kind::TouchUp, 0, false, id);
  for (Touch& touch : touches_) {
    if (touch.id != id || touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) continue;
    touch.phase = TouchPhase::Ended;
    glm::vec2 travel = touch.position - touch.startPosition;
    // Travel is the straight distance from start to end, and the limits are inclusive: ending (3,
    // 4) pixels away is exactly 5 and still a tap. The 1e-6 absorbs rounding in the time
    // difference.
    touch.tapped =
        now_ - touch.startTime <= kTapTime + 1e-6 && std::sqrt(travel.x * travel.x + travel.y * travel.y) <= kTapRadius;
    return;
  }
}

void InputDevices::TouchCancel(long long id) {
  Observe(DeviceInput::Kind::TouchCancel, 0, false, id);
  for (Touch& touch : touches_)
    if (touch.id == id && touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled) {
      touch.phase = TouchPhase::Canceled;
      return;
    }
}

// Touches that ended this frame still hold their slot, so TouchDown cannot hand it out again
// before the next BeginFrame.
const Touch* InputDevices::TouchInSlot(int slot) const {
  for (const Touch& touch : touches_)
    if (touch.slot == slot) return &touch;
  return nullptr;
}

void InputDevices::SetVirtualButton(std::string_view name, bool down) {
  auto it = virtual_.find(name);
  if (it == virtual_.end()) it = virtual_.emplace(std::string(name), VirtualControl{}).first;
  Press(it->second.button, down);
}

void InputDevices::SetVirtualVector(std::string_view name, glm::vec2 value) {
  auto it = virtual_.find(name);
  if (it == virtual_.end()) it = virtual_.emplace(std::string(name), VirtualControl{}).first;
  it->second.vector = value;
}

const VirtualControl* InputDevices::FindVirtual(std::string_view name) const {
  auto it = virtual_.find(name);
  return it == virtual_.end() ? nullptr : &it->second;
}

// The values must follow the field order of PlainState: several neighbours share a type, so a
// swapped pair would compile but fill the wrong fields.
InputDevices::PlainState InputDevices::Plain() const {
  return {keys_,        anyKey_,          mouse_,        mousePosition_, mouseDelta_,
          scroll_,      gamepad_,         gamepadAxes_,  joystickStick_, joystickTrigger_,
          joystickHat_, pointerPosition_, pointerDelta_, pointerPress_,  mouseClaimed_};
}

// Returns the old number only if nothing differs from the copies kept at the last call. Touches
// force a new number on each call, and once more after they are gone, because seenTouches_
// remembers them.
std::uint64_t InputDevices::StateRevision() const {
  bool same = !seenTouches_ && touches_.empty() && seenVirtual_.size() == virtual_.size();
  if (same) {
    size_t i = 0;
    for (const auto& [name, control] : virtual_) {
      const auto& [where, value] = seenVirtual_[i++];
      if (where != &control || !(value == control)) {
        same = false;
        break;
      }
    }
  }
  PlainState now = Plain();
  // revision_ is 0 until the first call, so a fresh object whose state equals the default copy
  // still gets a number.
  if (same && revision_ != 0 && now == seen_) return revision_;
  seen_ = now;
  seenVirtual_.clear();
  for (const auto& [name, control] : virtual_) seenVirtual_.emplace_back(&control, control);
  seenTouches_ = !touches_.empty();
  // Unique across all devices objects, so a reader fed by two never mistakes one for the other.
  static std::atomic<std::uint64_t> lastRevision{0};
  return revision_ = ++lastRevision;
}

void InputDevices::ClaimTouch(long long id) {
  if (!TouchClaimed(id)) claimedTouches_.push_back(id);
}

bool InputDevices::TouchClaimed(long long id) const {
  return std::find(claimedTouches_.begin(), claimedTouches_.end(), id) != claimedTouches_.end();
}

// Going through the setters gives held buttons their wentUp and lets the observer record the
// release.
void InputDevices::ReleaseGamepad() {
  for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b) SetGamepadButton(GamepadButton(b), false);
  for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a) SetGamepadAxis(GamepadAxis(a), 0.0f);
}

// With a 1280 × 720 view, a touch at (0.25, 0.25) becomes (320, 540), and a mouse at window y 100
// becomes y 620, with its vertical motion negated.
void InputDevices::HandleEvent(const WindowEvent& event) {
  using Kind = WindowEvent::Kind;
  // Window positions run from the top-left corner, y down (touches as fractions of the view).
  const glm::vec2 touchPosition{event.position.x * viewSize_.x, (1.0f - event.position.y) * viewSize_.y};
  switch (event.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp:
      if (!event.repeat && event.key) SetKey(*event.key, event.kind == Kind::KeyDown);
      break;
    case Kind::MouseButtonDown:
    case Kind::MouseButtonUp:
      if (event.mouseButton) SetMouseButton(*event.mouseButton, event.kind == Kind::MouseButtonDown);
      break;
    case Kind::MouseMotion:
      MoveMouse({event.position.x, viewSize_.y - event.position.y}, {event.motion.x, -event.motion.y});
      break;
    case Kind::MouseWheel: AddScroll(event.motion); break;
    case Kind::GamepadAdded:
      if (std::find(gamepads_.begin(), gamepads_.end(), event.device) == gamepads_.end())
        gamepads_.push_back(event.device);
      break;
    case Kind::GamepadRemoved:
      std::erase(gamepads_, event.device);
      // The pads feed one merged state, so it is let go only when the last one leaves; releasing
      // earlier would also drop what the others hold.
      if (gamepads_.empty()) ReleaseGamepad();
      break;
    case Kind::GamepadButtonDown:
    case Kind::GamepadButtonUp:
      if (event.gamepadButton) SetGamepadButton(*event.gamepadButton, event.kind == Kind::GamepadButtonDown);
      break;
    case Kind::GamepadAxisMotion:
      if (event.gamepadAxis) SetGamepadAxis(*event.gamepadAxis, event.value);
      break;
    case Kind::JoystickAxisMotion:
      if (event.index == 0)
        SetJoystickStick({event.value, joystickStick_.y});
      else if (event.index == 1)
        SetJoystickStick({joystickStick_.x, event.value});
      break;
    case Kind::JoystickButtonDown:
    case Kind::JoystickButtonUp:
      if (event.index == 0) SetJoystickTrigger(event.kind == Kind::JoystickButtonDown);
      break;
    case Kind::JoystickHatMotion:
      if (event.index == 0) SetJoystickHat(event.motion);
      break;
    case Kind::TouchDown: TouchDown(event.device, touchPosition); break;
    case Kind::TouchMove: TouchMove(event.device, touchPosition); break;
    case Kind::TouchUp:
      // The lift position must go in first: TouchUp measures the travel from it, and TouchMove
      // ignores a touch that has ended.
      TouchMove(event.device, touchPosition);
      TouchUp(event.device);
      break;
    case Kind::SizeChanged: SetViewSize(event.size); break;
    // Feeding false through SetKey gives held keys their wentUp and brings keysHeld_ back to 0, so
    // any key goes up as well.
    case Kind::FocusLost:
      // Keys released while another window has focus never reach us: let go of everything.
      for (int k = 0; k < static_cast<int>(Key::Count); ++k) SetKey(Key(k), false);
      break;
    default: break;
  }
}

}  // namespace host
