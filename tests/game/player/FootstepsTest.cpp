/*
 * Walks a player across tagged floors and checks when footsteps sound, which clip they use and how
 * loud they are. A Rig sets up the floor, holds the input and gathers sound events frame by frame,
 * so timing is measured in frames at 60 per second. The remaining tests cover the cases where no
 * step may sound, movement that is switched off, and a step that falls due over untagged ground.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/player/Footsteps.h"
#include "game/player/Movement.h"
#include "game/player/PlayerWorld.h"

namespace {

using host::InputDevices;
using player_testing::kGroundLayer;
using player_testing::PlayerWorld;

// The frame is counted from the start of the Walk call that heard the step, not from the start of
// the world.
struct Step {
  int frame;
  std::string clip;
  float volume;
  float pitch;
};

// The floor is 1 thick with its centre at -0.5, so its top lies at height 0. A few frames are run
// and their sounds thrown away, so that only steps from the walk itself are collected.
struct Rig {
  PlayerWorld world;
  int frame = 0;
  explicit Rig(const std::string& floorTag = "Wood") {
    world.Box("Floor", {0, -0.5f, 0}, {200, 1, 200}, floorTag, kGroundLayer);
    world.FinishTransition();
    world.Frames(5);
    world.Take("sound");
  }
  // Runs `frames` frames with the stick pushed forwards (and sprint held when asked); returns the steps.
  std::vector<Step> Walk(int frames, bool sprint = false, float stick = 1.0f) {
    // The input is set in the first frame only and stays held through the plain frames after it.
    // It is still held when Walk returns, so a later call has to pass a stick of 0 to let go.
    world.Frame([&](InputDevices& d) {
      d.SetGamepadAxis(host::GamepadAxis::LeftStickY, stick);
      d.SetKey(host::Key::LeftShift, sprint);
    });
    std::vector<Step> steps;
    Collect(steps, 0);
    for (int i = 1; i < frames; ++i) {
      world.Frame();
      Collect(steps, i);
    }
    return steps;
  }
  // Take hands over the waiting events and empties the list, so calling this once a frame ties
  // each step to the frame it sounded in.
  void Collect(std::vector<Step>& steps, int at) {
    for (const auto& event : world.Take("sound"))
      if (event["source"] == "Feet") steps.push_back({at, event["clip"], event["volume"], event["pitch"]});
  }
  // Steps at frames 15, 45 and 75 give gaps of 30 and 30. Fewer than two steps give an empty list.
  static std::vector<int> Gaps(const std::vector<Step>& steps) {
    std::vector<int> gaps;
    for (size_t i = 1; i < steps.size(); ++i) gaps.push_back(steps[i].frame - steps[i - 1].frame);
    return gaps;
  }
};

void ExpectGapsNear(const std::vector<int>& gaps, int frames, const char* what) {
  // An empty list would pass the loop unnoticed, so it has to fail here. The extra frame allowed
  // below covers a timer whose summed frame times fall just short of the interval.
  ASSERT_FALSE(gaps.empty()) << what;
  for (int gap : gaps) EXPECT_TRUE(gap == frames || gap == frames + 1) << what << ": gap of " << gap << " frames";
}

// At 60 frames a second the intervals are 30 and 15 frames. Sprinting gets a new rig so that its
// timer also starts from rest.
TEST(Footsteps, RateFollowsWalkingAndSprinting) {
  // stepInterval 0.5, walkStepSpeed 1, sprintStepSpeed 2: every 0.5 s walking, 0.25 s sprinting.
  {
    Rig rig;
    const std::vector<Step> steps = rig.Walk(180);
    ExpectGapsNear(Rig::Gaps(steps), 30, "walking");
    // Walking starts a frame after the input, the timer at half the interval.
    EXPECT_TRUE(steps.front().frame == 15 || steps.front().frame == 16) << steps.front().frame;
  }
  Rig rig;
  ExpectGapsNear(Rig::Gaps(rig.Walk(180, true)), 15, "sprinting");
}

// The tag of the floor chooses clip and volume, and a floor with no matching tag is silent. The
// pitch may vary from step to step, so only its range of 0.8 to 1.0 is checked.
TEST(Footsteps, SurfaceByTag) {
  struct Case {
    const char* tag;
    const char* clip;  // none: no step
    float volume;
  };
  const Case cases[] = {{"Wood", "wood_step", 0.7f},
                        {"Stone", "stone_step", 0.8f},
                        {"Earth", "earth_step", 0.9f},
                        {"Untagged", nullptr, 0},
                        {"Interactable", nullptr, 0}};
  for (const Case& c : cases) {
    Rig rig(c.tag);
    // 90 frames leave room for steps at about 15, 45 and 75, so silence is not just a walk that
    // was too short.
    const std::vector<Step> steps = rig.Walk(90);
    if (!c.clip) {
      EXPECT_TRUE(steps.empty()) << c.tag;
      continue;
    }
    ASSERT_FALSE(steps.empty()) << c.tag;
    for (const Step& step : steps) {
      EXPECT_EQ(step.clip, c.clip);
      EXPECT_FLOAT_EQ(step.volume, c.volume) << c.tag;
      EXPECT_GE(step.pitch, 0.8f) << c.tag;
      EXPECT_LE(step.pitch, 1.0f) << c.tag;
    }
  }
}

TEST(Footsteps, StandingStillOrPausedPlaysNothing) {
  Rig rig;
  Footsteps& footsteps = rig.world.footsteps();
  rig.world.Frames(120);
  EXPECT_TRUE(rig.world.Take("sound").empty());
  EXPECT_FALSE(footsteps.canStep);
  // At rest the timer waits at half of the 0.5 interval, which is why the first step comes a
  // quarter of a second after walking starts.
  EXPECT_EQ(footsteps.currentStepInterval, 0.25f);

  // With time stopped the input still marks the player as walking, but no time passes for the step
  // timer.
  rig.world.engine.Time().SetTimeScale(0);
  EXPECT_TRUE(rig.Walk(120).empty()) << "paused";
  EXPECT_TRUE(rig.world.movement().isWalking);
}

// The first 20 frames set the walking flag, and switching movement off leaves it set. Steps then
// continue at about frames 45 and 75 of the 90 in total, which gives the two expected after the
// stick is released.
TEST(Footsteps, SwitchedOffMovementKeepsItsFlagsAndTheStepsGoOn) {
  Rig rig;
  rig.Walk(20);
  rig.world.movement().movementEnabled = false;
  EXPECT_GE(rig.Walk(70, false, 0).size(), 2u) << "steps every 30 frames with the input released";
}

TEST(Footsteps, UntaggedGroundHoldsTheStepUntilATaggedSurfaceIsReached) {
  PlayerWorld world;
  world.Box("Dirt", {0, -0.5f, -48}, {10, 1, 100}, "Untagged", kGroundLayer);  // up to z = 2
  world.Box("Path", {0, -0.5f, 52}, {10, 1, 100}, "Stone", kGroundLayer);      // from z = 2
  world.FinishTransition();
  world.Frames(5);
  world.Take("sound");
  world.Frame([](InputDevices& d) { d.SetGamepadAxis(host::GamepadAxis::LeftStickY, 1); });
  // -1 means that nothing has been heard. If no step comes within 60 frames it stays -1 and fails
  // the first check below.
  float feetWhenHeard = -1;
  for (int i = 0; i < 60 && feetWhenHeard < 0; ++i) {
    world.Frame();
    if (!world.Take("sound").empty()) feetWhenHeard = world.movement().GetTransform().Position().z;
  }
  // The step was due at about z = 1.3 and waited; it sounds in the first frame over the stone.
  EXPECT_GE(feetWhenHeard, 2.0f);
  // At 5 units a second one frame covers about 0.083, so the step must sound in the first frame
  // past z = 2 and not after a new interval.
  EXPECT_LT(feetWhenHeard, 2.0f + 5.0f / 60 + 1e-4f);
}

}  // namespace
