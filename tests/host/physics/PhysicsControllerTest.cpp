/*
 * Walks a character controller through small physics worlds and checks where it stands afterwards.
 * Each test lays out ground and obstacles, creates a Walker, which settles on the ground, and then
 * walks it for a set time at a constant speed. Expected positions come from speed times time, or
 * from an obstacle's face plus the capsule radius of 0.5. A resting controller floats one skin
 * width above the ground, so heights are compared with that and not with zero.
 */
#include <gtest/gtest.h>

#include "host/MathUtil.h"
#include "host/physics/CharacterController.h"
#include "host/physics/MeshCollider.h"
#include "host/physics/PhysicsTestWorld.h"

namespace {

using physics_testing::TestWorld;

constexpr float kFrame = 1.0f / 60.0f;

// A player standing on its feet: a 2 m controller whose capsule sits on the object's origin, moved
// each frame the way the game's movement does it (walk, then gravity as a second move).
struct Walker {
  // Held by reference, so the world must outlive the walker.
  TestWorld& world;
  host::CharacterController* controller;
  glm::vec3 velocity{0.0f};

  Walker(TestWorld& w, const glm::vec3& feet, float stepOffset = 0.4f, float slopeLimit = 45.0f) : world(w) {
    host::SceneObject& player = world.Object("Player", feet);
    controller = &player.AddComponent<host::CharacterController>();
    // Half the 2 m height, which puts the bottom of the capsule at the object's origin, so that
    // its position is where the feet are.
    controller->center = glm::vec3(0.0f, 1.0f, 0.0f);
    controller->stepOffset = stepOffset;
    controller->slopeLimit = slopeLimit;
    // Switched on only after the controller has its settings. The short walk that follows is
    // needed because the grounded state comes from moving.
    player.SetActive(true);
    Walk({0, 0, 0}, 0.25f);  // settle on the ground
  }

  glm::vec3 Feet() const { return controller->GetTransform().Position(); }

  // `seconds` of walking at `walk` (world units per second) with gravity.
  void Walk(const glm::vec3& walk, float seconds) {
    // Adding a half rounds to the nearest frame. Plain truncation could turn 0.25 s into 14 frames
    // instead of 15, or a single frame into none.
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) {
      world.Step();
      // A grounded walker keeps a small downward speed instead of zero, which presses it onto the
      // ground and lets it follow dips. Without the reset, gravity would add 9.81 units a second
      // for every second spent standing.
      if (controller->IsGrounded() && velocity.y < 0.0f) velocity.y = -2.0f;
      controller->Move(walk * kFrame);
      velocity.y += -9.81f * kFrame;
      // The downward move comes last, so after Walk the grounded state and the flags describe
      // contact with the ground.
      controller->Move(velocity * kFrame);
    }
  }
};

TEST(PhysicsController, StandsOnTheGroundAndWalks) {
  TestWorld world;
  world.Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  Walker walker(world, {0, 0.1f, 0});
  EXPECT_TRUE(walker.controller->IsGrounded());
  EXPECT_NEAR(walker.Feet().y, walker.controller->skinWidth, 0.01f);
  const glm::vec3 start = walker.Feet();
  walker.Walk({0, 0, 5}, 1.0f);
  EXPECT_NEAR(walker.Feet().z - start.z, 5.0f, 0.01f);
  EXPECT_NEAR(walker.Feet().y, start.y, 0.01f);
  // The last move of a frame is purely vertical, yet 5 along z is still expected, so the velocity
  // has to cover the frame's moves together.
  EXPECT_NEAR(walker.controller->Velocity().z, 5.0f, 0.01f);
  EXPECT_TRUE(walker.controller->IsGrounded());
}

TEST(PhysicsController, CrossesAMeshGroundWithoutCatchingOnItsTriangleEdges) {
  TestWorld world;
  host::SceneObject& ground = world.Object("Ground", {0, 0, 0}, true);
  auto& mesh = ground.AddComponent<host::MeshCollider>();
  constexpr int kCells = 20;  // 1 m quads, gently rolling
  for (int z = 0; z <= kCells; ++z)
    for (int x = 0; x <= kCells; ++x)
      mesh.vertices.emplace_back(x - 10.0f, 0.2f * std::sin(x * 0.5f) * std::cos(z * 0.4f), z - 10.0f);
  for (int z = 0; z < kCells; ++z)
    for (int x = 0; x < kCells; ++x) {
      // Vertices lie in rows of 21, with b next to a in x and c next to it in z. The first quad
      // has a = 0, b = 1, c = 21 and d = 22, giving triangles 0, 21, 22 and 0, 22, 1, both wound
      // to face up.
      const int a = z * (kCells + 1) + x, b = a + 1, c = a + kCells + 1, d = c + 1;
      mesh.triangles.insert(mesh.triangles.end(), {a, c, d, a, d, b});
    }
  ground.SetActive(true);
  Walker walker(world, {-7, 0.5f, -7});
  const glm::vec3 start = walker.Feet();
  // Going along x = z follows the edge from a to d that the two triangles of a quad share, and
  // passes through quad corners, where catching is likeliest. 3.5 units a second for 2 s is 7 on
  // each axis.
  walker.Walk({3.5f, 0, 3.5f}, 2.0f);
  const glm::vec3 moved = walker.Feet() - start;
  EXPECT_NEAR(moved.x, 7.0f, 0.05f);
  EXPECT_NEAR(moved.z, 7.0f, 0.05f);
  EXPECT_TRUE(walker.controller->IsGrounded());
}

struct StepCase {
  float height;
  float stepOffset;
  bool climbs;
};

class PhysicsControllerStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(PhysicsControllerStep, StepsOntoLedgesNoHigherThanTheStepOffset) {
  const StepCase& c = GetParam();
  TestWorld world;
  world.Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  world.Box("Step", {0, c.height * 0.5f, 5}, {6, c.height, 4});  // from z 3 to 7
  Walker walker(world, {0, 0, 0}, c.stepOffset);
  // The walk would cover 6 units, well onto the step that begins at z = 3.
  walker.Walk({0, 0, 3}, 2.0f);
  if (c.climbs) {
    EXPECT_NEAR(walker.Feet().y, c.height + walker.controller->skinWidth, 0.02f);
    EXPECT_GT(walker.Feet().z, 4.5f);
  } else {
    EXPECT_NEAR(walker.Feet().y, walker.controller->skinWidth, 0.02f);
    // The capsule's centre stops a radius before the face, at about 2.5. The limit of 2.55 leaves
    // a little slack.
    EXPECT_LT(walker.Feet().z, 3.0f - 0.45f);
  }
  EXPECT_TRUE(walker.controller->IsGrounded());
}

INSTANTIATE_TEST_SUITE_P(Heights, PhysicsControllerStep,
                         ::testing::Values(StepCase{0.3f, 0.4f, true}, StepCase{0.5f, 0.4f, false},
                                           StepCase{0.3f, 0.0f, false}),
                         [](const auto& info) {
                           // Test names may not contain a decimal point, so the sizes are written
                           // in hundredths: 0.3 and 0.4 give "Step30Offset40".
                           return "Step" + std::to_string(static_cast<int>(info.param.height * 100)) + "Offset" +
                                  std::to_string(static_cast<int>(info.param.stepOffset * 100));
                         });

struct SlopeCase {
  float degrees;
  bool climbs;
};

class PhysicsControllerSlope : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(PhysicsControllerSlope, WalksUpSlopesUpToTheSlopeLimitOnly) {
  const SlopeCase& c = GetParam();
  TestWorld world;
  world.Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  // A 10 m plank rising towards +z from the ground at z = 3.
  const float angle = glm::radians(c.degrees);
  // The plank's centre lies half its length up the slope, lowered by half its thickness. At 30
  // degrees that is y = 2.5 - 0.1 = 2.4 and z = 3 + 4.33 = 7.33.
  host::SceneObject& ramp =
      world.Object("Ramp", {0, 5.0f * std::sin(angle) - 0.1f, 3.0f + 5.0f * std::cos(angle)}, true);
  ramp.AddComponent<host::BoxCollider>().size = glm::vec3(6.0f, 0.2f, 10.0f);
  // The angle is in degrees here, unlike the radians above. It is negative because a positive turn
  // about x would lower the far end.
  ramp.GetTransform().localRotation = host::EulerToQuat({-c.degrees, 0.0f, 0.0f});
  ramp.SetActive(true);
  Walker walker(world, {0, 0, 0}, 0.4f, 45.0f);
  walker.Walk({0, 0, 4}, 2.0f);
  if (c.climbs) {
    EXPECT_GT(walker.Feet().y, 1.5f);
  } else {
    EXPECT_LT(walker.Feet().y, 0.3f);
    EXPECT_LT(walker.Feet().z, 3.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Angles, PhysicsControllerSlope,
                         ::testing::Values(SlopeCase{30.0f, true}, SlopeCase{60.0f, false}), [](const auto& info) {
                           return "Slope" + std::to_string(static_cast<int>(info.param.degrees));
                         });

TEST(PhysicsController, SlidesAlongAWall) {
  TestWorld world;
  world.Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  world.Box("Wall", {0, 1.5f, 2.1f}, {40, 3, 0.2f});  // its face at z = 2
  Walker walker(world, {0, 0, 0});
  const float speed = 5.0f / std::sqrt(2.0f);
  walker.world.Step();
  // The first diagonal move is still far from the wall, so it must report no contact at all.
  EXPECT_EQ(walker.controller->Move({speed * kFrame, 0, speed * kFrame}), host::CollisionFlags::None);
  walker.Walk({speed, 0, speed}, 1.0f);
  // Unhindered, the walk would cover about 3.54 along x. Getting past 3 shows that the wall takes
  // away only the part of the motion pointing into it.
  EXPECT_GT(walker.Feet().x, 3.0f);
  EXPECT_LT(walker.Feet().z, 2.0f - 0.5f);
  EXPECT_GT(walker.Feet().z, 2.0f - 0.5f - walker.controller->skinWidth - 0.02f);
  EXPECT_TRUE(host::HasFlag(walker.controller->Move({0, 0, 0.1f}), host::CollisionFlags::Sides));
}

TEST(PhysicsController, FallsOffALedgeAndLandsGrounded) {
  TestWorld world;
  world.Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  world.Box("Platform", {0, 1.0f, -5}, {6, 2, 10});  // top at 2, edge at z = 0
  Walker walker(world, {0, 2, -2});
  ASSERT_TRUE(walker.controller->IsGrounded());
  bool fell = false;
  for (int i = 0; i < 150; ++i) {
    // Walking one frame per call lets the grounded state be read during the fall. The velocity is
    // kept in the walker, so the fall still speeds up from call to call.
    walker.Walk({0, 0, 2}, kFrame);
    fell = fell || !walker.controller->IsGrounded();
  }
  EXPECT_TRUE(fell);
  EXPECT_TRUE(walker.controller->IsGrounded());
  EXPECT_NEAR(walker.Feet().y, walker.controller->skinWidth, 0.02f);
  EXPECT_GT(walker.Feet().z, 0.5f);
  EXPECT_TRUE(host::HasFlag(walker.controller->Flags(), host::CollisionFlags::Below));
}

TEST(PhysicsController, AGateSwitchedFromTriggerToSolidStopsIt) {
  TestWorld world;
  world.Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  host::BoxCollider& gate = world.Box("Gate", {0, 1.5f, 3}, {6, 3, 0.5f});
  gate.SetTrigger(true);
  Walker walker(world, {0, 0, 0});
  walker.Walk({0, 0, 4}, 1.5f);
  EXPECT_GT(walker.Feet().z, 5.0f);  // walked through the open volume
  // The collider changes while it is live. The walk back would reach about z = 0 if the gate were
  // still open, but its far face is at 3.25 and the radius adds 0.5.
  gate.SetTrigger(false);
  walker.Walk({0, 0, -4}, 1.5f);
  EXPECT_GT(walker.Feet().z, 3.25f + 0.5f - 0.01f);  // stopped on its far side
}

TEST(PhysicsController, DisabledItCanBePlacedAndEnabledItStartsFromThere) {
  TestWorld world;
  world.Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  world.Box("Wall", {0, 1.5f, 2.1f}, {40, 3, 0.2f});
  Walker walker(world, {0, 0, 0});
  host::CharacterController& controller = *walker.controller;
  controller.SetEnabled(false);
  controller.GetTransform().SetPosition({0, 0.5f, 6});  // behind the wall
  EXPECT_EQ(controller.Move({0, 0, -1}), host::CollisionFlags::None);
  EXPECT_FLOAT_EQ(controller.GetTransform().Position().z, 6.0f);  // disabled: no move
  controller.SetEnabled(true);
  walker.Walk({0, 0, -4}, 1.0f);
  // From z = 6, four units would lead to z = 2, inside the wall. Its far face is at 2.2, so the
  // walker stops at about 2.7, which also shows that it started from its new place.
  EXPECT_GT(walker.Feet().z, 2.2f + 0.5f - 0.01f);
  EXPECT_TRUE(controller.IsGrounded());
}

}  // namespace
