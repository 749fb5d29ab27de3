#include "host/input/InputDevices.h"

#include <atomic>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "host/Engine.h"

namespace host {

namespace {

std::optional<Key> KeyFromScancode(SDL_Scancode code) {
  switch (code) {
#define HOST_INPUT_KEY_CASE(e, name, sc) \
  case SDL_SCANCODE_##sc:                \
    return Key::e;
    HOST_INPUT_KEYS(HOST_INPUT_KEY_CASE)
#undef HOST_INPUT_KEY_CASE
    default:
      return std::nullopt;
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
void GamepadAxisFromSdl(InputDevices& devices, Uint8 axis, Sint16 raw) {
  float value = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: devices.SetGamepadAxis(GamepadAxis::LeftStickX, value); break;
    case SDL_CONTROLLER_AXIS_LEFTY: devices.SetGamepadAxis(GamepadAxis::LeftStickY, -value); break;
    case SDL_CONTROLLER_AXIS_RIGHTX: devices.SetGamepadAxis(GamepadAxis::RightStickX, value); break;
    case SDL_CONTROLLER_AXIS_RIGHTY: devices.SetGamepadAxis(GamepadAxis::RightStickY, -value); break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: devices.SetGamepadAxis(GamepadAxis::LeftTrigger, std::max(value, 0.0f)); break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      devices.SetGamepadAxis(GamepadAxis::RightTrigger, std::max(value, 0.0f));
      break;
    default: break;
  }
}

// Joystick events of a device SDL also reports as a game controller are left to the controller events.
bool IsPlainJoystick(SDL_JoystickID which) {
  return !SDL_WasInit(SDL_INIT_GAMECONTROLLER) || SDL_GameControllerFromInstanceID(which) == nullptr;
}

glm::vec2 HatVector(Uint8 hat) {
  glm::vec2 value{0.0f};
  if (hat & SDL_HAT_UP) value.y += 1.0f;
  if (hat & SDL_HAT_DOWN) value.y -= 1.0f;
  if (hat & SDL_HAT_RIGHT) value.x += 1.0f;
  if (hat & SDL_HAT_LEFT) value.x -= 1.0f;
  return value;
}

}  // namespace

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

InputDevices::~InputDevices() { CloseControllers(); }

void InputDevices::CloseControllers() {
  for (void* controller : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
  controllers_.clear();
}

void InputDevices::Attach(Engine& engine) {
  engine.AttachService<InputDevices>(this);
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

void InputDevices::Press(ButtonState& state, bool down) {
  if (down && !state.held) {
    state.held = true;
    state.wentDown = true;
  } else if (!down && state.held) {
    state.held = false;
    state.wentUp = true;
  }
}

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

void InputDevices::DetectActiveDevice() {
  constexpr float kPushed = 0.5f;
  auto wentDown = [](const auto& buttons) {
    return std::any_of(buttons.begin(), buttons.end(), [](const ButtonState& b) { return b.wentDown; });
  };
  auto length = [](glm::vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); };
  bool pushed = false;
  for (size_t i = 0; i < gamepadAxes_.size(); ++i) {
    pushed = pushed || (std::abs(gamepadAxes_[i]) >= kPushed && std::abs(lastGamepadAxes_[i]) < kPushed);
    lastGamepadAxes_[i] = gamepadAxes_[i];
  }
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

void InputDevices::Observe(DeviceInput::Kind kind, int code, bool down, long long id, glm::vec2 a, glm::vec2 b) {
  if (observer_) observer_(DeviceInput{.kind = kind, .code = code, .down = down, .id = id, .a = a, .b = b});
}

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
  bool was = state.held;
  Press(state, down);
  if (state.held != was) {
    keysHeld_ += state.held ? 1 : -1;
    RefreshAnyKey();
  }
}

void InputDevices::RefreshAnyKey() { Press(anyKey_, keysHeld_ > 0); }

void InputDevices::SetMouseButton(MouseButton button, bool down) {
  Observe(DeviceInput::Kind::MouseButton, static_cast<int>(button), down);
  Press(mouse_[static_cast<size_t>(button)], down);
}

void InputDevices::MoveMouseTo(glm::vec2 position) { MoveMouse(position, position - mousePosition_); }

void InputDevices::MoveMouse(glm::vec2 position, glm::vec2 delta) {
  Observe(DeviceInput::Kind::MouseMove, 0, false, 0, position, delta);
  mousePosition_ = position;
  mouseDelta_ += delta;
}

void InputDevices::SetGamepadButton(GamepadButton button, bool down) {
  Observe(DeviceInput::Kind::GamepadButton, static_cast<int>(button), down);
  Press(gamepad_[static_cast<size_t>(button)], down);
}

void InputDevices::SetGamepadAxis(GamepadAxis axis, float value) {
  Observe(DeviceInput::Kind::GamepadAxis, static_cast<int>(axis), false, 0, {value, 0.0f});
  bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
  gamepadAxes_[static_cast<size_t>(axis)] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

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
    touch.tapped = now_ - touch.startTime <= kTapTime + 1e-6 &&
                   std::sqrt(travel.x * travel.x + travel.y * travel.y) <= kTapRadius;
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

InputDevices::PlainState InputDevices::Plain() const {
  return {keys_,        anyKey_,          mouse_,        mousePosition_, mouseDelta_,
          scroll_,      gamepad_,         gamepadAxes_,  joystickStick_, joystickTrigger_,
          joystickHat_, pointerPosition_, pointerDelta_, pointerPress_,  mouseClaimed_};
}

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

void InputDevices::HandleSdlEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (event.key.repeat) break;
      if (auto key = KeyFromScancode(event.key.keysym.scancode)) SetKey(*key, event.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID) break;  // SDL's copy of a touch
      if (auto button = MouseFromSdl(event.button.button)) SetMouseButton(*button, event.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      MoveMouse({static_cast<float>(event.motion.x), viewSize_.y - static_cast<float>(event.motion.y)},
                {static_cast<float>(event.motion.xrel), -static_cast<float>(event.motion.yrel)});
      break;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      AddScroll(glm::vec2(event.wheel.preciseX, event.wheel.preciseY) * sign);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which))
          controllers_.push_back(controller);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        if (SDL_GameController* controller = SDL_GameControllerFromInstanceID(event.cdevice.which)) {
          std::erase(controllers_, static_cast<void*>(controller));
          SDL_GameControllerClose(controller);
        }
      if (controllers_.empty()) {
        for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b) SetGamepadButton(GamepadButton(b), false);
        for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a) SetGamepadAxis(GamepadAxis(a), 0.0f);
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (auto button = GamepadFromSdl(event.cbutton.button))
        SetGamepadButton(*button, event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      GamepadAxisFromSdl(*this, event.caxis.axis, event.caxis.value);
      break;
    case SDL_JOYAXISMOTION:
      if (!IsPlainJoystick(event.jaxis.which) || event.jaxis.axis > 1) break;
      if (event.jaxis.axis == 0)
        SetJoystickStick({std::clamp(event.jaxis.value / 32767.0f, -1.0f, 1.0f), joystickStick_.y});
      else
        SetJoystickStick({joystickStick_.x, -std::clamp(event.jaxis.value / 32767.0f, -1.0f, 1.0f)});
      break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      if (IsPlainJoystick(event.jbutton.which) && event.jbutton.button == 0)
        SetJoystickTrigger(event.type == SDL_JOYBUTTONDOWN);
      break;
    case SDL_JOYHATMOTION:
      if (IsPlainJoystick(event.jhat.which) && event.jhat.hat == 0) SetJoystickHat(HatVector(event.jhat.value));
      break;
    case SDL_FINGERDOWN:
      TouchDown(static_cast<long long>(event.tfinger.fingerId),
                {event.tfinger.x * viewSize_.x, (1.0f - event.tfinger.y) * viewSize_.y});
      break;
    case SDL_FINGERMOTION:
      TouchMove(static_cast<long long>(event.tfinger.fingerId),
                {event.tfinger.x * viewSize_.x, (1.0f - event.tfinger.y) * viewSize_.y});
      break;
    case SDL_FINGERUP:
      TouchMove(static_cast<long long>(event.tfinger.fingerId),
                {event.tfinger.x * viewSize_.x, (1.0f - event.tfinger.y) * viewSize_.y});
      TouchUp(static_cast<long long>(event.tfinger.fingerId));
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        SetViewSize({static_cast<float>(event.window.data1), static_cast<float>(event.window.data2)});
      else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        // Keys released while another window has focus never reach us: let go of everything.
        for (int k = 0; k < static_cast<int>(Key::Count); ++k) SetKey(Key(k), false);
      break;
    default:
      break;
  }
}

}  // namespace host
