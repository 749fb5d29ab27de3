/*
 * Checks how bot controls become key and mouse state, one simulated frame at a time. Each test
 * builds a DrivenDevices, whose Frame opens a device frame, lets the driver apply the controls and
 * closes the frame; the expectations then read the state of that frame. Because the driver carries
 * presses and clicks over from one frame to the next, the order and number of frames are part of
 * what is checked.
 */
#include <gtest/gtest.h>

#include "app/autoplay/InputDriver.h"
#include "host/input/InputDevices.h"

namespace {

using app::autoplay::BotControls;
using app::autoplay::InputDriver;
using host::Key;
using host::MouseButton;

// One frame of input with the bot's controls fed in.
class DrivenDevices {
 public:
  void Frame(const BotControls& controls) {
    devices.BeginFrame(time += 1.0 / 60.0);
    driver.Apply(controls);
    devices.EndFrame();
  }

  // Declared before the driver, which is built from it and so needs it to exist first.
  host::InputDevices devices;
  InputDriver driver{devices};
  double time = 0.0;
};

TEST(InputDriver, HoldsMoveKeysAndTapsPressKeysLikeAKeyboard) {
  DrivenDevices input;
  BotControls walk;
  walk.forward = true;
  walk.sprint = true;
  walk.interact = true;
  input.Frame(walk);
  EXPECT_TRUE(input.devices.KeyState(Key::W).wentDown);
  EXPECT_TRUE(input.devices.KeyState(Key::LeftShift).held);
  EXPECT_TRUE(input.devices.KeyState(Key::E).wentDown);
  // Asked again at once: E comes up first (a press is down in one frame and up in the next).
  input.Frame(walk);
  EXPECT_TRUE(input.devices.KeyState(Key::W).held);
  EXPECT_FALSE(input.devices.KeyState(Key::W).wentDown);
  EXPECT_TRUE(input.devices.KeyState(Key::E).wentUp);
  EXPECT_FALSE(input.devices.KeyState(Key::E).held);
  input.Frame(walk);
  EXPECT_TRUE(input.devices.KeyState(Key::E).wentDown);
  // Empty controls let go of both kinds of key: W and shift were held, while E had just gone down
  // again.
  input.Frame(BotControls());
  EXPECT_TRUE(input.devices.KeyState(Key::W).wentUp);
  EXPECT_FALSE(input.devices.KeyState(Key::LeftShift).held);
  EXPECT_FALSE(input.devices.AnyKey().held);
}

TEST(InputDriver, LooksWithMouseMotionAndClicksInThreeFrames) {
  DrivenDevices input;
  input.driver.ParkPointer({200, 600});
  BotControls look;
  look.look = {12, -3};
  input.Frame(look);
  EXPECT_EQ(input.devices.MouseDelta(), glm::vec2(12, -3));
  EXPECT_EQ(input.devices.MousePosition(), glm::vec2(200, 600));  // parked without motion

  BotControls click;
  click.click = glm::vec2(640, 387);
  input.Frame(click);
  EXPECT_EQ(input.devices.MousePosition(), glm::vec2(640, 387));
  EXPECT_FALSE(input.devices.MouseButtonState(MouseButton::Left).held);
  EXPECT_TRUE(input.driver.Clicking());
  // The click needs no further request: the pointer moves in the first frame, the button goes down
  // in the second and up in the third, even with empty controls.
  input.Frame(BotControls());
  EXPECT_TRUE(input.devices.MouseButtonState(MouseButton::Left).wentDown);
  input.Frame(BotControls());
  EXPECT_TRUE(input.devices.MouseButtonState(MouseButton::Left).wentUp);
  EXPECT_FALSE(input.driver.Clicking());

  BotControls fire;
  fire.fire = true;
  input.Frame(fire);
  EXPECT_TRUE(input.devices.MouseButtonState(MouseButton::Left).wentDown);
  EXPECT_EQ(input.devices.MousePosition(), glm::vec2(640, 387));  // no parking while the button is down
  input.Frame(BotControls());
  EXPECT_TRUE(input.devices.MouseButtonState(MouseButton::Left).wentUp);
  input.Frame(BotControls());
  EXPECT_EQ(input.devices.MousePosition(), glm::vec2(200, 600));
  // The pointer went back from (640, 387) to (200, 600), yet the motion is zero: parking does not
  // count as looking.
  EXPECT_EQ(input.devices.MouseDelta(), glm::vec2(0, 0));
}

TEST(InputDriver, ReleaseAllLetsGoOfEverything) {
  DrivenDevices input;
  BotControls busy;
  busy.forward = busy.left = busy.sprint = busy.useItem = busy.fire = true;
  input.Frame(busy);
  // ReleaseAll takes the place of Apply here, so the frame is opened and closed by hand.
  input.devices.BeginFrame(input.time += 1.0 / 60.0);
  input.driver.ReleaseAll();
  input.devices.EndFrame();
  EXPECT_FALSE(input.devices.AnyKey().held);
  EXPECT_FALSE(input.devices.MouseButtonState(MouseButton::Left).held);
}

}  // namespace
