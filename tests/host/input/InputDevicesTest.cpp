/*
 * Drives host::InputDevices through frames and checks the state it reports afterwards. Input
 * enters between BeginFrame and EndFrame, either as SDL events that pass through ToWindowEvent and
 * HandleEvent or through direct calls such as SetKey and TouchDown. The states are read after
 * EndFrame, because the edges (wentDown, wentUp), deltas and touch phases describe the frame just
 * closed. Most tests run many frames on one device object, so a row of a table depends on what the
 * rows before it left pressed. The later groups check the revision number that readers can cache
 * by and the choice of the active device.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <utility>
#include <vector>

#include "host/input/InputDevices.h"
#include "host/platform/SdlWindowEvents.h"

namespace {

using host::ButtonState;
using host::InputDevices;
using host::Key;

// What the window hands the devices for an SDL event.
void Feed(InputDevices& devices, const SDL_Event& event) {
  // An event that converts to nothing is dropped here, so a test would notice it as a state that
  // did not change.
  if (auto converted = host::ToWindowEvent(event)) devices.HandleEvent(*converted);
}

// The zeroed event carries a scancode and no keycode, so these tests work only while the
// conversion goes by the physical key. A non-zero repeat marks the auto-repeat that SDL sends
// while a key stays down.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.scancode = code;
  event.key.repeat = repeat;
  return event;
}

// SDL puts SDL_TOUCH_MOUSEID into which for mouse events it makes up from touches; the default 0
// stands for an ordinary mouse.
SDL_Event MouseButtonEvent(Uint32 type, Uint8 button, Uint32 which = 0) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.which = which;
  return event;
}

// SDL gives finger positions as fractions of the window from 0 to 1 with y growing downwards, so a
// pixel position exists only once the view size is known.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = id;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

// An aggregate with defaulted equality lets a table row write its expectation as three bools and
// compare them in one EXPECT_EQ.
struct Flags {
  bool held, wentDown, wentUp;
  bool operator==(const Flags&) const = default;
};
Flags Of(const ButtonState& state) { return {state.held, state.wentDown, state.wentUp}; }

TEST(InputDevices, KeyEventsGiveDownHeldUpPerFrame) {
  InputDevices devices;
  struct Frame {
    std::vector<SDL_Event> events;
    Flags expected;
  };
  // The rows are consecutive frames of one key, not separate cases: the auto-repeat row expects
  // held because the row before pressed E, and the last row needs E to be up again.
  const std::vector<Frame> frames = {
      {{KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_E)}, {true, true, false}},
      {{KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_E, 1)}, {true, false, false}},  // auto-repeat changes nothing
      {{}, {true, false, false}},
      {{KeyEvent(SDL_KEYUP, SDL_SCANCODE_E)}, {false, false, true}},
      {{}, {false, false, false}},
      // Down and up inside one frame: both flags, not held.
      {{KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_E), KeyEvent(SDL_KEYUP, SDL_SCANCODE_E)}, {false, true, true}},
  };
  double now = 0.0;
  for (size_t i = 0; i < frames.size(); ++i) {
    devices.BeginFrame(now += 1.0 / 60);
    // An empty list still opens and closes a frame. The fifth row relies on that: with no event at
    // all, the wentUp of the row before has to disappear.
    for (const SDL_Event& event : frames[i].events) Feed(devices, event);
    devices.EndFrame();
    EXPECT_EQ(Of(devices.KeyState(Key::E)), frames[i].expected) << "frame " << i;
  }
}

TEST(InputDevices, SdlEventsReachTheirDevices) {
  InputDevices devices;
  // Both conversions below need this size: the mouse y becomes 600 - 150 = 450, and the finger at
  // (0.25, 0.75) becomes (0.25 * 800, (1 - 0.75) * 600) = (200, 150).
  devices.SetViewSize({800.0f, 600.0f});
  devices.BeginFrame(0.1);
  Feed(devices, KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT));
  Feed(devices, MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT));
  // SDL's mouse copy of a touch is not a mouse press.
  Feed(devices, MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 100;
  motion.motion.y = 150;
  motion.motion.xrel = 4;
  motion.motion.yrel = 3;
  Feed(devices, motion);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 1.0f;
  Feed(devices, wheel);
  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
  Feed(devices, pad);
  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  // SDL's stick y is negative when pushed up. The sign is turned and the range scaled, so -32767
  // reads as exactly 1.0.
  axis.caxis.value = -32767;  // pushed away from the player
  Feed(devices, axis);
  SDL_Event hat{};
  hat.type = SDL_JOYHATMOTION;
  // SDL_HAT_LEFTUP is the left and up bits together, which must come out as both components at
  // once: x = -1 and y = 1.
  hat.jhat.value = SDL_HAT_LEFTUP;
  Feed(devices, hat);
  Feed(devices, FingerEvent(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
  devices.EndFrame();

  EXPECT_TRUE(devices.KeyState(Key::LeftShift).wentDown);
  EXPECT_TRUE(devices.AnyKey().held);
  EXPECT_TRUE(devices.MouseButtonState(host::MouseButton::Right).held);
  EXPECT_FALSE(devices.MouseButtonState(host::MouseButton::Left).held);
  // Positions from the bottom-left corner, y up.
  EXPECT_EQ(devices.MousePosition(), glm::vec2(100.0f, 450.0f));
  // The motion's yrel of 3 points down the screen, so it turns negative along with the flipped y
  // axis.
  EXPECT_EQ(devices.MouseDelta(), glm::vec2(4.0f, -3.0f));
  EXPECT_EQ(devices.Scroll(), glm::vec2(0.0f, 1.0f));
  EXPECT_TRUE(devices.GamepadButtonState(host::GamepadButton::North).wentDown);
  EXPECT_FLOAT_EQ(devices.GamepadAxisValue(host::GamepadAxis::LeftStickY), 1.0f);
  EXPECT_EQ(devices.JoystickHat(), glm::vec2(-1.0f, 1.0f));
  // Fatal on purpose, since the next line indexes the first touch.
  ASSERT_EQ(devices.Touches().size(), 1u);
  EXPECT_EQ(devices.Touches()[0].position, glm::vec2(200.0f, 150.0f));
  // The touch is the pointer now.
  EXPECT_EQ(devices.PointerPosition(), glm::vec2(200.0f, 150.0f));
  EXPECT_TRUE(devices.PointerPress().wentDown);
}

TEST(InputDevices, TouchesGoThroughTheirPhasesAndShortStillTouchesAreTaps) {
  InputDevices devices;
  // The time is passed in rather than counted up, because whether a touch is a tap depends on how
  // long it lasted.
  auto frame = [&](double now, auto feed) {
    devices.BeginFrame(now);
    feed();
    devices.EndFrame();
  };
  frame(0.0, [&] { devices.TouchDown(1, {10, 10}); });
  EXPECT_EQ(devices.Touches()[0].phase, host::TouchPhase::Began);
  frame(0.05, [&] { devices.TouchMove(1, {12, 11}); });
  EXPECT_EQ(devices.Touches()[0].phase, host::TouchPhase::Moved);
  // The delta is this frame's motion, (12, 11) - (10, 10), not an absolute position.
  EXPECT_EQ(devices.Touches()[0].delta, glm::vec2(2, 1));
  EXPECT_TRUE(devices.Touches()[0].moved);
  frame(0.1, [] {});
  EXPECT_EQ(devices.Touches()[0].phase, host::TouchPhase::Stationary);
  EXPECT_FALSE(devices.Touches()[0].moved);
  frame(0.15, [&] { devices.TouchUp(1); });
  EXPECT_EQ(devices.Touches()[0].phase, host::TouchPhase::Ended);
  // Down from 0.0 to 0.15 s and moved by about two pixels, this still counts as a tap. The small
  // motion in the middle does not spoil it.
  EXPECT_TRUE(devices.Touches()[0].tapped);
  frame(0.2, [] {});
  // An ended touch stays in the list for the frame in which it ended, so readers can see Ended and
  // tapped, and is gone in the next one.
  EXPECT_TRUE(devices.Touches().empty());

  // Long, or moving far, is no tap; a second finger takes the next free slot.
  frame(1.0, [&] {
    // Both fingers stay down for 0.5 s, from 1.0 to 1.5, against 0.15 s for the tap above; finger
    // 3 also travels 30 pixels.
    devices.TouchDown(2, {0, 0});
    devices.TouchDown(3, {50, 50});
  });
  // The slot is not the finger id: finger 1 has freed slot 0, finger 2 takes it, and finger 3 gets
  // slot 1.
  EXPECT_EQ(devices.Touches()[1].slot, 1);
  frame(1.1, [&] { devices.TouchMove(3, {80, 50}); });
  frame(1.5, [&] {
    devices.TouchUp(2);
    devices.TouchUp(3);
  });
  EXPECT_FALSE(devices.Touches()[0].tapped);
  EXPECT_FALSE(devices.Touches()[1].tapped);
}

TEST(InputDevices, SourcesFeedEachFrameAndSamplersSeeTheResult) {
  InputDevices devices;
  std::vector<std::string> order;
  // The source sets Space again in every RunFrame. Repeating a state that already holds is no new
  // press, which the second frame below depends on.
  devices.AddSource([&](InputDevices& d) {
    order.push_back("source");
    d.SetKey(Key::Space, true);
  });
  // The sampler derives a virtual button from the key, so it must run after the sources of the
  // same frame; otherwise Jump would lag one frame behind Space.
  devices.AddControlSampler([&](InputDevices& d) {
    order.push_back(d.KeyState(Key::Space).wentDown ? "sampler saw the press" : "sampler");
    d.SetVirtualButton("Jump", d.KeyState(Key::Space).held);
  });
  devices.RunFrame(0.1);
  EXPECT_EQ(order, (std::vector<std::string>{"source", "sampler saw the press"}));
  // FindVirtual returns a pointer, so it is checked before the lines below dereference it.
  ASSERT_NE(devices.FindVirtual("Jump"), nullptr);
  EXPECT_TRUE(devices.FindVirtual("Jump")->button.wentDown);
  devices.RunFrame(0.2);
  EXPECT_FALSE(devices.FindVirtual("Jump")->button.wentDown);
  EXPECT_TRUE(devices.FindVirtual("Jump")->button.held);
}

}  // namespace

namespace {

// Readers keep what they read while the revision stays: it must move with every change they see.
TEST(InputDevices, TheStateRevisionMovesWithEveryChangeAControlCanRead) {
  InputDevices devices;
  double now = 0.0;
  // Runs one frame and returns the revision after EndFrame. An empty function, written {} by the
  // callers, makes an idle frame.
  auto frame = [&](const std::function<void(InputDevices&)>& feed) {
    devices.BeginFrame(now += 0.1);
    if (feed) feed(devices);
    devices.EndFrame();
    return devices.StateRevision();
  };
  const std::uint64_t quiet = frame({});
  EXPECT_EQ(frame({}), quiet);
  EXPECT_EQ(devices.StateRevision(), quiet);

  // The changes add up on one object, so their order matters: "stick" is first created at (0, 1)
  // and then changed to (1, 0), and W stays down until its release is tested below.
  const std::vector<std::pair<const char*, std::function<void(InputDevices&)>>> changes = {
      {"key", [](InputDevices& d) { d.SetKey(Key::W, true); }},
      {"mouse motion",
       [](InputDevices& d) {
         d.MoveMouse({10, 10}, {1, 0});
       }},
      {"scroll",
       [](InputDevices& d) {
         d.AddScroll({0, 1});
       }},
      {"gamepad axis", [](InputDevices& d) { d.SetGamepadAxis(host::GamepadAxis::LeftStickX, 0.5f); }},
      {"new on-screen control",
       [](InputDevices& d) {
         d.SetVirtualVector("stick", {0, 1});
       }},
      {"on-screen control",
       [](InputDevices& d) {
         d.SetVirtualVector("stick", {1, 0});
       }},
      {"claimed mouse", [](InputDevices& d) { d.ClaimMouse(); }},
  };
  for (const auto& [what, change] : changes) {
    const std::uint64_t before = devices.StateRevision();
    // The argument runs the frame, so the earlier revision has to be taken on the line above.
    EXPECT_NE(frame(change), before) << what;
  }
  // A key held down settles; its release changes again.
  frame({});
  // The idle frame before this one lets values that last a single frame lapse, as their lapse may
  // itself count as a change.
  const std::uint64_t held = frame({});
  EXPECT_EQ(frame({}), held);
  EXPECT_NE(frame([](InputDevices& d) { d.SetKey(Key::W, false); }), held);

  // A touch reads differently as time passes: every frame with one is new.
  frame([](InputDevices& d) { d.TouchDown(1, {5, 5}); });
  const std::uint64_t touching = frame({});
  EXPECT_NE(frame({}), touching);

  // Two devices never share a revision.
  InputDevices other;
  // The second object has not run a frame yet and still differs. A reader that remembers just the
  // number therefore cannot mistake one object's state for another's.
  EXPECT_NE(other.StateRevision(), devices.StateRevision());
}

}  // namespace

namespace {

TEST(InputDevicesActive, TheLastDeviceUsedIsTheActiveOne) {
  using host::ActiveInput;
  struct Step {
    const char* what;
    std::function<void(InputDevices&)> feed;
    ActiveInput expected;
  };
  // One object goes through all the steps, so each expectation builds on the previous device. The
  // stick stays at 0.7 after its step: the wheel then takes over, and the idle step shows that a
  // stick merely held there does not win the role back.
  const std::vector<Step> steps = {
      {"nothing yet", [](InputDevices&) {}, ActiveInput::KeyboardMouse},
      {"a touch",
       [](InputDevices& d) {
         d.TouchDown(1, {100, 100});
       },
       ActiveInput::Touch},
      {"the finger moves and lifts",
       [](InputDevices& d) {
         d.TouchMove(1, {140, 100});
         d.TouchUp(1);
       },
       ActiveInput::Touch},
      {"a key", [](InputDevices& d) { d.SetKey(Key::E, true); }, ActiveInput::KeyboardMouse},
      {"a finger again",
       [](InputDevices& d) {
         d.TouchDown(2, {10, 10});
       },
       ActiveInput::Touch},
      {"mouse motion",
       [](InputDevices& d) {
         d.MoveMouse({5, 5}, {2, 0});
       },
       ActiveInput::KeyboardMouse},
      {"a gamepad button", [](InputDevices& d) { d.SetGamepadButton(host::GamepadButton::South, true); },
       ActiveInput::Gamepad},
      {"a mouse click", [](InputDevices& d) { d.SetMouseButton(host::MouseButton::Left, true); },
       ActiveInput::KeyboardMouse},
      {"a stick pushed past half way", [](InputDevices& d) { d.SetGamepadAxis(host::GamepadAxis::LeftStickX, 0.7f); },
       ActiveInput::Gamepad},
      {"the wheel",
       [](InputDevices& d) {
         d.AddScroll({0, 1});
       },
       ActiveInput::KeyboardMouse},
      {"the stick still held there", [](InputDevices&) {}, ActiveInput::KeyboardMouse},
      {"a tap",
       [](InputDevices& d) {
         // Down and up within one frame must still count as touch use, although no finger is left
         // when the frame closes.
         d.TouchDown(3, {1, 1});
         d.TouchUp(3);
       },
       ActiveInput::Touch},
  };
  InputDevices devices;
  double now = 0.0;
  for (const Step& step : steps) {
    devices.BeginFrame(now += 1.0 / 60);
    step.feed(devices);
    devices.EndFrame();
    EXPECT_EQ(devices.ActiveDevice(), step.expected) << step.what;
  }
  // A mouse that an on-screen control or the UI claims keeps touch active.
  devices.AddControlSampler([](InputDevices& d) { d.ClaimMouse(); });
  devices.BeginFrame(now += 1.0 / 60);
  devices.MoveMouse({50, 50}, {10, 10});
  // The left button is still down from the "a mouse click" step, so it is released first; without
  // that, the next line would be no new press.
  devices.SetMouseButton(host::MouseButton::Left, false);
  devices.SetMouseButton(host::MouseButton::Left, true);
  devices.EndFrame();
  EXPECT_EQ(devices.ActiveDevice(), ActiveInput::Touch);
}

TEST(InputDevicesActive, NamesAsTheEventStreamWritesThem) {
  EXPECT_EQ(host::ActiveInputName(host::ActiveInput::KeyboardMouse), "keyboardMouse");
  EXPECT_EQ(host::ActiveInputName(host::ActiveInput::Gamepad), "gamepad");
  EXPECT_EQ(host::ActiveInputName(host::ActiveInput::Touch), "touch");
}

}  // namespace
