#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "host/input/DeviceInput.h"
#include "host/input/InputNames.h"
#include "host/platform/WindowEvent.h"

namespace host {

class Engine;

// One digital control during a frame: held now, and whether it went down or up during the frame
// (both can be true for a press and release that fall into one frame).
struct ButtonState {
  bool held = false;
  bool wentDown = false;
  bool wentUp = false;

  bool operator==(const ButtonState&) const = default;
};

// A finger on the screen. Positions are view pixels from the bottom-left corner, y up (as UI and
// camera screen points).
struct Touch {
  long long id = 0;  // the device's finger id (an input script's touch number)
  int slot = 0;      // 0 .. InputDevices::kMaxTouches-1, kept for the touch's life
  glm::vec2 position{0.0f};
  glm::vec2 startPosition{0.0f};
  glm::vec2 delta{0.0f};   // motion during this frame
  double startTime = 0.0;  // unscaled seconds
  TouchPhase phase = TouchPhase::Began;
  bool moved = false;   // moved during this frame
  bool tapped = false;  // ended this frame as a tap (short and nearly still)
};

// The kind of device the player is using now: what the game shows controls and hints for.
enum class ActiveInput { KeyboardMouse, Gamepad, Touch };

// "keyboardMouse", "gamepad" or "touch" (the event stream's names).
std::string_view ActiveInputName(ActiveInput input);

// An on-screen control's current output, written by the control, read through "<OnScreen>/name".
struct VirtualControl {
  ButtonState button;
  glm::vec2 vector{0.0f};  // stick or pad value; (0, 0) for a button

  bool operator==(const VirtualControl&) const = default;
};

// The raw state of every input device for the current frame: keyboard, mouse, one merged gamepad,
// one joystick, touches, a derived pointer (the primary touch, else the mouse) and on-screen controls.
//
// A frame of input is BeginFrame → feeding (window events, an input script, tests) → EndFrame. RunFrame
// does that with the registered sources; attached to an engine it runs at the start of the Input phase,
// before the action-map and input-mapping services read the state.
class InputDevices {
 public:
  static constexpr int kMaxTouches = 10;
  // A touch shorter than this and moving less than kTapRadius pixels is a tap.
  static constexpr double kTapTime = 0.2;
  static constexpr float kTapRadius = 5.0f;

  using SourceId = std::uint64_t;

  InputDevices();
  InputDevices(const InputDevices&) = delete;
  InputDevices& operator=(const InputDevices&) = delete;
  ~InputDevices();

  // Attaches as the engine's InputDevices service and runs RunFrame first in every Input phase.
  void Attach(Engine& engine);
  // One whole frame of input at unscaled time `now`: BeginFrame, every source in order, EndFrame.
  void RunFrame(double now);

  // Starts a frame: clears went-down/went-up flags, motion and scroll, drops touches that ended.
  void BeginFrame(double now);
  // Feeds one window event (keys, mouse, wheel, gamepads, joysticks, fingers, window size and focus).
  void HandleEvent(const WindowEvent& event);
  // Ends the feeding: derives the pointer, runs the control samplers (on-screen controls), then works
  // out the active device.
  void EndFrame();

  // The device the player used last: a touch makes it Touch; a key, a mouse button, mouse motion or
  // the wheel makes it KeyboardMouse; a gamepad or joystick button, or a stick or trigger pushed past
  // half way, makes it Gamepad. A mouse claimed by the UI changes nothing. Worked out at the end of
  // each frame, after the samplers.
  // Starts as DefaultActiveInput() unless set.
  ActiveInput ActiveDevice() const { return active_; }
  void SetActiveDevice(ActiveInput input) { active_ = input; }
  // Touch on phone builds, KeyboardMouse elsewhere.
  static ActiveInput DefaultActiveInput();

  // Feeders run by RunFrame between BeginFrame and EndFrame (the window's event pump, an input script).
  SourceId AddSource(std::function<void(InputDevices&)> source);
  // Run at the end of EndFrame, after the devices are final: on-screen controls read touches and the
  // mouse here and write their virtual controls.
  SourceId AddControlSampler(std::function<void(InputDevices&)> sampler);
  // Removes a source or sampler; false when unknown.
  bool Remove(SourceId id);

  double Now() const { return now_; }
  // Size of the view in pixels: window positions (top-left origin, touches 0..1) are turned into ours
  // with it. Default 1280 × 720.
  glm::vec2 ViewSize() const { return viewSize_; }
  void SetViewSize(glm::vec2 size);

  // Told of every raw input fed from now on (keys, buttons, motion, wheel, sticks, touches, view size),
  // in order, after window events are turned into ours. An empty function stops it. A replay records here.
  void SetInputObserver(std::function<void(const DeviceInput&)> observer) { observer_ = std::move(observer); }
  // Feeds one recorded input as it was first fed (Focus and Quit are not the devices' and do nothing).
  void Apply(const DeviceInput& input);

  // Keyboard. Repeated downs of a held key change nothing.
  void SetKey(Key key, bool down);
  const ButtonState& KeyState(Key key) const { return keys_[static_cast<size_t>(key)]; }
  // Any key: held while one is, went down when one did.
  const ButtonState& AnyKey() const { return anyKey_; }

  // Mouse. Positions are view pixels from the bottom-left corner, y up; deltas add up over the frame.
  void SetMouseButton(MouseButton button, bool down);
  const ButtonState& MouseButtonState(MouseButton button) const { return mouse_[static_cast<size_t>(button)]; }
  void MoveMouseTo(glm::vec2 position);
  void MoveMouse(glm::vec2 position, glm::vec2 delta);
  glm::vec2 MousePosition() const { return mousePosition_; }
  glm::vec2 MouseDelta() const { return mouseDelta_; }
  // Wheel motion this frame in notches (y > 0 away from the user).
  void AddScroll(glm::vec2 notches);
  glm::vec2 Scroll() const { return scroll_; }

  // Gamepad: every connected controller feeds the same state.
  void SetGamepadButton(GamepadButton button, bool down);
  const ButtonState& GamepadButtonState(GamepadButton button) const { return gamepad_[static_cast<size_t>(button)]; }
  void SetGamepadAxis(GamepadAxis axis, float value);
  float GamepadAxisValue(GamepadAxis axis) const { return gamepadAxes_[static_cast<size_t>(axis)]; }

  // Joystick (a stick device that is not a game controller): stick, trigger button, hat switch.
  void SetJoystickStick(glm::vec2 value);
  glm::vec2 JoystickStick() const { return joystickStick_; }
  void SetJoystickTrigger(bool down);
  const ButtonState& JoystickTrigger() const { return joystickTrigger_; }
  void SetJoystickHat(glm::vec2 value);
  glm::vec2 JoystickHat() const { return joystickHat_; }

  // Touches. A down with a known id, or a move/up with an unknown one, is ignored.
  void TouchDown(long long id, glm::vec2 position);
  void TouchMove(long long id, glm::vec2 position);
  void TouchUp(long long id);
  void TouchCancel(long long id);
  // Touches of this frame (those that ended this frame included), oldest first.
  const std::vector<Touch>& Touches() const { return touches_; }
  // The touch in `slot`, or null.
  const Touch* TouchInSlot(int slot) const;
  // The oldest touch of this frame, or null.
  const Touch* PrimaryTouch() const { return touches_.empty() ? nullptr : &touches_.front(); }

  // Pointer: the primary touch while there is one this frame, else the mouse (left button as press).
  glm::vec2 PointerPosition() const { return pointerPosition_; }
  glm::vec2 PointerDelta() const { return pointerDelta_; }
  const ButtonState& PointerPress() const { return pointerPress_; }

  // On-screen controls, by name. Values are kept until the control changes them.
  void SetVirtualButton(std::string_view name, bool down);
  void SetVirtualVector(std::string_view name, glm::vec2 value);
  const VirtualControl* FindVirtual(std::string_view name) const;

  // An on-screen control that holds the mouse or a touch claims it every frame (from its sampler), so
  // that the input-mapping service does not also read that press or motion. Claims last one frame.
  void ClaimMouse() { mouseClaimed_ = true; }
  bool MouseClaimed() const { return mouseClaimed_; }
  void ClaimTouch(long long id);
  bool TouchClaimed(long long id) const;

  // A number that changes whenever what a control reads may have changed since it was last asked
  // (it compares the state with the one it last saw; any touch counts as a change, as touch readings
  // depend on the time). Readers of many controls keep their result while it stays the same.
  std::uint64_t StateRevision() const;

 private:
  // What the controls read, apart from touches and on-screen controls.
  struct PlainState {
    std::array<ButtonState, static_cast<size_t>(Key::Count)> keys{};
    ButtonState anyKey;
    std::array<ButtonState, static_cast<size_t>(MouseButton::Count)> mouse{};
    glm::vec2 mousePosition{0.0f}, mouseDelta{0.0f}, scroll{0.0f};
    std::array<ButtonState, static_cast<size_t>(GamepadButton::Count)> gamepad{};
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> gamepadAxes{};
    glm::vec2 joystickStick{0.0f};
    ButtonState joystickTrigger;
    glm::vec2 joystickHat{0.0f};
    glm::vec2 pointerPosition{0.0f}, pointerDelta{0.0f};
    ButtonState pointerPress;
    bool mouseClaimed = false;

    bool operator==(const PlainState&) const = default;
  };
  PlainState Plain() const;

  static void Press(ButtonState& state, bool down);
  void Observe(DeviceInput::Kind kind, int code, bool down, long long id = 0, glm::vec2 a = {}, glm::vec2 b = {});
  void DetectActiveDevice();
  void RefreshAnyKey();
  void ReleaseGamepad();

  double now_ = 0.0;
  glm::vec2 viewSize_{1280.0f, 720.0f};
  std::array<ButtonState, static_cast<size_t>(Key::Count)> keys_{};
  ButtonState anyKey_;
  int keysHeld_ = 0;
  std::array<ButtonState, static_cast<size_t>(MouseButton::Count)> mouse_{};
  glm::vec2 mousePosition_{0.0f};
  glm::vec2 mouseDelta_{0.0f};
  glm::vec2 scroll_{0.0f};
  std::array<ButtonState, static_cast<size_t>(GamepadButton::Count)> gamepad_{};
  std::array<float, static_cast<size_t>(GamepadAxis::Count)> gamepadAxes_{};
  glm::vec2 joystickStick_{0.0f};
  ButtonState joystickTrigger_;
  glm::vec2 joystickHat_{0.0f};
  std::vector<Touch> touches_;
  glm::vec2 pointerPosition_{0.0f};
  glm::vec2 pointerDelta_{0.0f};
  ButtonState pointerPress_;
  std::map<std::string, VirtualControl, std::less<>> virtual_;
  bool mouseClaimed_ = false;
  std::vector<long long> claimedTouches_;
  ActiveInput active_ = DefaultActiveInput();
  std::array<float, static_cast<size_t>(GamepadAxis::Count)> lastGamepadAxes_{};
  glm::vec2 lastJoystickStick_{0.0f};
  std::vector<std::pair<SourceId, std::function<void(InputDevices&)>>> sources_;
  std::vector<std::pair<SourceId, std::function<void(InputDevices&)>>> samplers_;
  SourceId nextId_ = 1;
  std::vector<long long> gamepads_;  // the connected gamepads' ids
  std::function<void(const DeviceInput&)> observer_;

  mutable std::uint64_t revision_ = 0;  // 0: not asked yet
  mutable PlainState seen_;
  mutable std::vector<std::pair<const VirtualControl*, VirtualControl>> seenVirtual_;
  mutable bool seenTouches_ = false;
};

}  // namespace host
