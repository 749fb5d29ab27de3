/*
 * Checks how textual control paths are turned into controls and what those controls read from
 * simulated devices. Resolve works from the path alone, and Read then combines a resolved control
 * with the state of one frame. A path may give one control, several or none, and a name that is
 * not known raises an error instead of giving an empty list.
 */
#include <gtest/gtest.h>

#include "host/input/ControlPath.h"
#include "host/input/InputDevices.h"

namespace {

using host::ControlPath;
using host::InputControl;
using host::InputDevices;

// One path with the input that should move it. The expected value is a magnitude, so direction is
// lost: a scroll of -2 reads 2, and a mouse delta of (3, 4) reads 5.
struct ReadCase {
  const char* path;
  std::function<void(InputDevices&)> feed;
  float expected;  // magnitude read after the feed
};

TEST(InputControlPath, EachDeviceReadsWhatThePathNames) {
  const std::vector<ReadCase> cases = {
      {"<Keyboard>/leftShift", [](InputDevices& d) { d.SetKey(host::Key::LeftShift, true); }, 1.0f},
      {"<keyboard>/LEFTSHIFT", [](InputDevices& d) { d.SetKey(host::Key::LeftShift, true); }, 1.0f},
      {"<Keyboard>/1", [](InputDevices& d) { d.SetKey(host::Key::Digit1, true); }, 1.0f},
      {"<Keyboard>/anyKey", [](InputDevices& d) { d.SetKey(host::Key::F7, true); }, 1.0f},
      {"<Mouse>/leftButton", [](InputDevices& d) { d.SetMouseButton(host::MouseButton::Left, true); }, 1.0f},
      {"<Mouse>/scroll/y",
       [](InputDevices& d) {
         d.AddScroll({0, -2});
       },
       2.0f},
      {"<Mouse>/delta",
       [](InputDevices& d) {
         d.MoveMouse({0, 0}, {3, 4});
       },
       5.0f},
      {"<Gamepad>/leftStick/up", [](InputDevices& d) { d.SetGamepadAxis(host::GamepadAxis::LeftStickY, 0.75f); },
       0.75f},
      {"<Gamepad>/leftStick/down", [](InputDevices& d) { d.SetGamepadAxis(host::GamepadAxis::LeftStickY, 0.75f); },
       0.0f},
      {"<Gamepad>/dpad/right", [](InputDevices& d) { d.SetGamepadButton(host::GamepadButton::DpadRight, true); }, 1.0f},
      {"<Gamepad>/rightTrigger", [](InputDevices& d) { d.SetGamepadAxis(host::GamepadAxis::RightTrigger, 0.3f); },
       0.3f},
      {"<Joystick>/{Hatswitch}",
       [](InputDevices& d) {
         d.SetJoystickHat({0, 1});
       },
       1.0f},
      {"<Joystick>/trigger", [](InputDevices& d) { d.SetJoystickTrigger(true); }, 1.0f},
      {"<Touchscreen>/primaryTouch/press",
       [](InputDevices& d) {
         d.TouchDown(4, {1, 1});
       },
       1.0f},
      {"<Pointer>/press",
       [](InputDevices& d) {
         // The same touch as in the previous case, now read through the pointer: a finger counts
         // as its press.
         d.TouchDown(4, {1, 1});
       },
       1.0f},
      {"<OnScreen>/Jump", [](InputDevices& d) { d.SetVirtualButton("Jump", true); }, 1.0f},
      {"<OnScreen>/Stick/x",
       [](InputDevices& d) {
         d.SetVirtualVector("Stick", {-0.5f, 0.2f});
       },
       0.5f},
  };
  for (const ReadCase& c : cases) {
    // New devices for every case, so a key or touch from an earlier one cannot satisfy a later
    // path.
    InputDevices devices;
    devices.BeginFrame(1.0);
    c.feed(devices);
    devices.EndFrame();
    std::vector<InputControl> controls = ControlPath::Resolve(c.path);
    // Has to stop the test on a mismatch, because the next line takes the first element.
    ASSERT_EQ(controls.size(), 1u) << c.path;
    EXPECT_FLOAT_EQ(ControlPath::Read(controls[0], devices).magnitude, c.expected) << c.path;
  }
}

TEST(InputControlPath, WildcardsAndUsagesNameSeveralControlsAndXrNamesNone) {
  EXPECT_EQ(ControlPath::Resolve("<Touchscreen>/touch*/position").size(), size_t(InputDevices::kMaxTouches));
  EXPECT_EQ(ControlPath::Resolve("*/{Submit}").size(), 2u);  // Enter and the gamepad's south button
  EXPECT_EQ(ControlPath::Resolve("*/{Cancel}").size(), 2u);
  // XR and pen paths are accepted but match nothing, so an asset that binds them can still load.
  EXPECT_TRUE(ControlPath::Resolve("<XRController>/{PrimaryAction}").empty());
  EXPECT_TRUE(ControlPath::Resolve("<XRController>/trigger").empty());
  EXPECT_TRUE(ControlPath::Resolve("<Pen>/tip").empty());
}

// Covers unknown devices, unknown controls, a missing control, a missing device bracket and a
// touch number out of range. `*` as the device works with a known usage such as {Submit}, but not
// with a plain control name or an unknown usage.
TEST(InputControlPath, UnknownNamesFailNamingThePath) {
  for (const char* bad : {"<Keyboard>/hyper", "<Toaster>/lever", "<Mouse>/wheel", "<Gamepad>/leftStick/sideways",
                          "Keyboard/w", "<Keyboard>", "*/leftButton", "<Touchscreen>/touch12/press", "*/{Jump}"}) {
    try {
      ControlPath::Resolve(bad);
      ADD_FAILURE() << bad << " resolved";
    } catch (const host::ControlPathError& error) {
      EXPECT_NE(std::string(error.what()).find(bad), std::string::npos) << error.what();
    }
  }
}

TEST(InputControlPath, AClaimedMouseReadsReleasedWhenClaimsAreHonoured) {
  InputDevices devices;
  devices.BeginFrame(1.0);
  devices.SetMouseButton(host::MouseButton::Left, true);
  devices.EndFrame();
  // Claimed after the frame has ended, so the button itself stays down. The reads differ only in
  // their last argument, which decides whether the claim hides the button and its press.
  devices.ClaimMouse();
  InputControl left = ControlPath::Resolve("<Mouse>/leftButton")[0];
  EXPECT_EQ(ControlPath::Read(left, devices, false).magnitude, 1.0f);
  EXPECT_EQ(ControlPath::Read(left, devices, true).magnitude, 0.0f);
  EXPECT_FALSE(ControlPath::Read(left, devices, true).wentDown);
}

}  // namespace
