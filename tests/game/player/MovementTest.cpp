/*
 * Checks walking, falling and turning by feeding stick, key and mouse states into a real player
 * world and measuring what one or more fixed frames do to it. Expected values are a speed or rate
 * times the frame time, so they depend on the world stepping at 1/60 s. Device states persist
 * until changed, which lets a test set a stick once and then just run frames. Movement flags lag
 * the input by one frame, so several tests take a first step only to get past that lag.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "game/player/Look.h"
#include "game/player/Movement.h"
#include "game/player/PlayerWorld.h"
#include "host/MathUtil.h"
#include "host/platform/SettingsStore.h"

namespace {

using host::GamepadAxis;
using host::InputDevices;
using player_testing::kGroundLayer;
using player_testing::PlayerWorld;

// Must equal the step used by PlayerWorld::Frame. At 5 units a second one frame covers 5/60, about
// 0.083.
constexpr float kFrame = 1.0f / 60;

// A world with a wide floor whose top is at y = 0, the player standing on it and switched on.
struct Floor {
  PlayerWorld world;
  // Kept so that a test can disable the ground under the player.
  host::BoxCollider* floor;
  Floor() {
    floor = &world.Box("Floor", {0, -0.5f, 0}, {200, 1, 200}, "Untagged", kGroundLayer);
    world.FinishTransition();
    world.Frames(10);  // settle on the floor
  }
  glm::vec3 Feet() const { return world.movement().GetTransform().Position(); }
  // One frame with the left stick at `stick`; returns the horizontal distance moved.
  float Step(glm::vec2 stick) {
    const glm::vec3 before = Feet();
    world.Frame([stick](InputDevices& d) {
      d.SetGamepadAxis(GamepadAxis::LeftStickX, stick.x);
      d.SetGamepadAxis(GamepadAxis::LeftStickY, stick.y);
    });
    const glm::vec3 moved = Feet() - before;
    // Height is left out, so being pressed down or falling does not count as walking distance.
    return std::hypot(moved.x, moved.z);
  }
  // Press and release together flip the run toggle and leave it on, unlike the sprint key, which
  // has to be held.
  void TapRun() {
    world.Frame([](InputDevices& d) { d.SetVirtualButton("Run_Btn", true); });
    world.Frame([](InputDevices& d) { d.SetVirtualButton("Run_Btn", false); });
  }
};

TEST(Movement, SprintHeldWhileStandingIsNotSprintingAndTheFirstMovingFrameIsAtWalkingSpeed) {
  Floor rig;
  Movement& movement = rig.world.movement();
  rig.world.Frame([](InputDevices& d) { d.SetKey(host::Key::LeftShift, true); });
  rig.world.Frames(3);
  EXPECT_FALSE(movement.isWalking);
  EXPECT_FALSE(movement.isSprinting);

  // Sprint needs isWalking, which is still false from standing, so this frame moves 5/60; the next
  // one sees the flag set and moves 15/60 = 0.25.
  const float first = rig.Step({0, 1});
  EXPECT_FALSE(movement.isWalking) << "walking follows the input one frame late";
  EXPECT_NEAR(first, 5 * kFrame, 1e-4f);
  const float second = rig.Step({0, 1});
  EXPECT_TRUE(movement.isSprinting);
  EXPECT_NEAR(second, 15 * kFrame, 1e-4f);
  // Letting go: one more frame still counts as walking, then the flags drop.
  rig.Step({0, 0});
  EXPECT_TRUE(movement.isWalking);
  rig.Step({0, 0});
  EXPECT_FALSE(movement.isWalking);
  EXPECT_FALSE(movement.isSprinting);
}

TEST(Movement, SpeedByInputAndSprintSources) {
  struct Case {
    const char* name;
    glm::vec2 stick;
    bool shift;
    bool run;
    float speed;
  };
  const Case cases[] = {
      {"walk forwards", {0, 1}, false, false, 5},
      {"walk backwards", {0, -1}, false, false, 5},
      {"half stick", {0.5f, 0}, false, false, 2.5f},
      {"diagonal is not normalised", {1, 1}, false, false, 5 * std::sqrt(2.0f)},
      {"sprint action", {0, 1}, true, false, 15},
      {"run toggle", {0, 1}, false, true, 15},
      {"sprint and run together", {0, 1}, true, true, 15},
  };
  for (const Case& c : cases) {
    // A new world for each row, as the run toggle and a held key would leak into the next.
    Floor rig;
    if (c.run) rig.TapRun();
    if (c.shift) rig.world.Frame([](InputDevices& d) { d.SetKey(host::Key::LeftShift, true); });
    // This step only sets the walking flag and its distance is ignored. Without it the sprint rows
    // would measure 5 and not 15. Sprint and run together still give 15, so the factor of three is
    // applied once.
    rig.Step(c.stick);
    EXPECT_NEAR(rig.Step(c.stick), c.speed * kFrame, 1e-4f) << c.name;
  }
}

TEST(Movement, WalksAlongTheBodysFacing) {
  Floor rig;
  rig.world.look().rotationY = 90;  // facing +x
  // Look has to run once to turn the body to the new yaw before the step is measured.
  rig.world.Frame();
  const glm::vec3 before = rig.Feet();
  rig.Step({0, 1});
  const glm::vec3 moved = rig.Feet() - before;
  EXPECT_NEAR(moved.x, 5 * kFrame, 1e-4f);
  EXPECT_NEAR(moved.z, 0, 1e-4f);
}

TEST(Movement, FallingSpeedGrowsFromTheGroundedValueByGravity) {
  Floor rig;
  Movement& movement = rig.world.movement();
  EXPECT_TRUE(movement.isGrounded);
  // Grounded: pressed down at -2 each frame, then one frame of gravity.
  EXPECT_NEAR(movement.velocity.y, -2 - 9.81f * kFrame, 1e-4f);
  rig.floor->SetEnabled(false);
  const float start = movement.velocity.y;
  rig.world.Frames(60);
  EXPECT_FALSE(movement.isGrounded);
  // Sixty frames add one full second of gravity, so about -2.16 becomes -11.97. A frame still
  // treated as grounded would restart from -2 and end near -11.81, well outside the tolerance.
  EXPECT_NEAR(movement.velocity.y, start - 9.81f, 1e-3f);
  EXPECT_LT(rig.Feet().y, -2.0f);
}

TEST(Movement, NothingMovesWhileSwitchedOff) {
  Floor rig;
  Movement& movement = rig.world.movement();
  // Leaves isWalking false because of the one-frame lag. The next step would set it true if
  // movement still ran, so false afterwards shows that the flags were not updated.
  rig.Step({0, 1});
  movement.movementEnabled = false;
  EXPECT_EQ(rig.Step({0, 1}), 0.0f);
  EXPECT_FALSE(movement.isWalking) << "the flags keep their last values";
}

struct LookRig {
  PlayerWorld world;
  LookRig() { world.FinishTransition(); }
  // Runs `frames` frames in total, the first of which sets the stick; pass at least 1.
  void Hold(glm::vec2 stick, int frames) {
    world.Frame([stick](InputDevices& d) {
      d.SetGamepadAxis(GamepadAxis::RightStickX, stick.x);
      d.SetGamepadAxis(GamepadAxis::RightStickY, stick.y);
    });
    world.Frames(frames - 1);
  }
};

// The dead zone ends at exactly 0.1, which already turns: 20 * 2 * 0.1 * 3 = 12 degrees. Holding
// for 60 frames is one second, so the angle reached equals the rate.
TEST(Look, DeadZoneAndTurnRate) {
  struct Case {
    float axis;
    float degreesPerSecond;  // 20 * 2 * axis * 3 outside the dead zone
  };
  const Case cases[] = {{0.09f, 0}, {-0.09f, 0}, {0.1f, 12}, {-0.1f, -12}, {1.0f, 120}};
  for (const Case& c : cases) {
    LookRig rig;
    rig.Hold({c.axis, 0}, 60);
    Look& look = rig.world.look();
    EXPECT_NEAR(look.rotationY, c.degreesPerSecond, 1e-3f) << c.axis;
    const glm::quat expected = host::EulerToQuat({0, look.rotationY, 0});
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(look.GetTransform().Rotation(), expected)), 1.0f, 1e-5f) << c.axis;
  }
}

TEST(Look, ASlowMouseOrFingerStillTurnsTheViewWhereAStickWouldNot) {
  // Half a pixel a frame is 0.06 on the look axis, under the stick's dead zone: 30 pixels in a second
  // turn the view by 30 x 0.002 x 2 x 3 x 20 = 7.2 degrees, as they would in one quick move.
  {
    LookRig slow;
    for (int frame = 0; frame < 60; ++frame)
      slow.world.Frame([frame](InputDevices& d) { d.MoveMouse({100.0f + 0.5f * frame, 100.0f}, {0.5f, 0.0f}); });
    EXPECT_NEAR(slow.world.look().rotationY, 7.2f, 1e-2f);
  }
  LookRig quick;
  // The same 30 pixels in a single frame: mouse turning depends on the distance moved and not on
  // how long it took.
  quick.world.Frame([](InputDevices& d) { d.MoveMouse({130.0f, 100.0f}, {30.0f, 0.0f}); });
  EXPECT_NEAR(quick.world.look().rotationY, 7.2f, 1e-2f);
}

TEST(Look, PitchStopsAtTheLimitAndYawIsNotWrapped) {
  LookRig rig;
  Look& look = rig.world.look();
  // Two seconds at 120 degrees a second would be 240 degrees, so the pitch is certain to hit its
  // limit; the 480 degrees back also exceed the 180 between the limits. Clamped values are exact,
  // hence the plain equality.
  rig.Hold({0, 1}, 120);  // stick up looks up
  EXPECT_EQ(look.rotationX, -90.0f);
  rig.Hold({0, -1}, 240);
  EXPECT_EQ(look.rotationX, 90.0f);
  // Pitch is applied to the camera's local rotation, while yaw turns the player's body.
  const glm::quat camera = look.playerCamera->localRotation;
  EXPECT_NEAR(std::abs(glm::dot(camera, host::EulerToQuat({90, 0, 0}))), 1.0f, 1e-5f);
  rig.Hold({1, 0}, 240);  // 4 s at 120 degrees a second
  EXPECT_NEAR(look.rotationY, 480.0f, 1e-2f);
}

TEST(Look, SensitivityComesFromTheSettingsAndIsStoredWhenChanged) {
  {
    LookRig rig;  // nothing stored: 20, and it is stored
    EXPECT_EQ(rig.world.look().mouseSens, 20.0f);
    EXPECT_EQ(rig.world.settings->GetFloat("MouseSensitivity"), 20.0f);
    rig.world.look().ChangeMouseSens(35);
    // A second store on the same folder reads what is on disk while the first is still open, so a
    // value held only in memory would fail.
    host::SettingsStore reopened(rig.world.settingsDir, rig.world.log);
    EXPECT_EQ(reopened.GetFloat("MouseSensitivity"), 35.0f) << "saved at once";
  }
  // The 0 has to be stored before the scene loads, since the sensitivity is read from the settings
  // at start. It must not be mistaken for a missing value and replaced by 20, so a full stick then
  // turns nothing.
  PlayerWorld world([](PlayerWorld& w) { w.settings->SetFloat("MouseSensitivity", 0); });
  world.FinishTransition();
  EXPECT_EQ(world.look().mouseSens, 0.0f) << "a stored 0 is kept";
  world.Frame([](InputDevices& d) { d.SetGamepadAxis(GamepadAxis::RightStickX, 1); });
  world.Frames(30);
  EXPECT_EQ(world.look().rotationY, 0.0f);
}

}  // namespace
