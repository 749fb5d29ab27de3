/*
 * Checks that a game controller reaches InputDevices through a real Window, using a virtual SDL
 * joystick and an Xvfb display in place of hardware. The fixture starts the display and then the
 * window, and FeedUntil passes polled events on to the devices until the awaited one arrives. The
 * test brackets each step with BeginFrame and EndFrame, then looks at the button state.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>

#include "host/input/InputDevices.h"
#include "host/platform/Window.h"
#include "host/platform/WindowDisplay.h"

namespace {

using Kind = host::WindowEvent::Kind;

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so it never meets a null window.
    if (!host::WindowDisplay::XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    display_ = std::make_unique<host::WindowDisplay>(640, 360);
    ASSERT_TRUE(display_->Started()) << display_->Problem();
    host::WindowSettings settings;
    settings.width = 320;
    settings.height = 180;
    window_ = std::make_unique<host::Window>(settings);
  }

  // Feeds the window's events to the devices until one of `kind` came (false after a second without).
  bool FeedUntil(Kind kind) {
    for (int tries = 0; tries < 100; ++tries) {
      host::WindowEvent event;
      while (window_->PollEvent(event)) {
        devices_.HandleEvent(event);
        // Returns right after the match, leaving later events queued for the next call.
        if (event.kind == kind) return true;
      }
      SDL_Delay(10);
    }
    return false;
  }

  // Declared before the window so that it is destroyed after it; the window needs its display to
  // the end.
  std::unique_ptr<host::WindowDisplay> display_;
  std::unique_ptr<host::Window> window_;
  host::InputDevices devices_;
};

// A game controller plugged in reaches the devices through the window's events, and unplugging the
// last one lets go of what it held.
TEST_F(WindowTest, AGamepadPluggedInFeedsTheDevicesUntilItIsUnplugged) {
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  ASSERT_TRUE(FeedUntil(Kind::GamepadAdded));
  // SDL finds only opened joysticks by instance id, so a result here shows that the added
  // controller has been opened.
  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_NE(joystick, nullptr);

  devices_.BeginFrame(0.0);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  // A virtual button's new state turns into an event only when SDL updates its joysticks.
  SDL_JoystickUpdate();
  ASSERT_TRUE(FeedUntil(Kind::GamepadButtonDown));
  devices_.EndFrame();
  EXPECT_TRUE(devices_.GamepadButtonState(host::GamepadButton::South).held);
  EXPECT_EQ(devices_.ActiveDevice(), host::ActiveInput::Gamepad);

  devices_.BeginFrame(0.1);
  SDL_JoystickDetachVirtual(index);
  ASSERT_TRUE(FeedUntil(Kind::GamepadRemoved));
  devices_.EndFrame();
  EXPECT_FALSE(devices_.GamepadButtonState(host::GamepadButton::South).held);
  // The test never releases the button, so this release comes from the unplugging alone.
  EXPECT_TRUE(devices_.GamepadButtonState(host::GamepadButton::South).wentUp);
}

}  // namespace
