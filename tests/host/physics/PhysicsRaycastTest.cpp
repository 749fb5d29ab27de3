/*
 * Checks ray and sphere queries against colliders built in code. Each test makes its own
 * TestWorld, places boxes or set-up objects in it, asks the physics world and compares the name,
 * distance or normal of what comes back. Most rays start near the origin and run along +z, so a
 * collider's near face is its centre's z minus half its depth. Changes to layer, trigger, enabled
 * and active state are expected to count in the very next query, while a moved transform counts
 * only after a step or an explicit sync.
 */
#include <gtest/gtest.h>

#include "host/physics/CapsuleCollider.h"
#include "host/physics/LayerTable.h"
#include "host/physics/MeshCollider.h"
#include "host/physics/PhysicsTestWorld.h"
#include "host/physics/SphereCollider.h"

namespace {

using physics_testing::TestWorld;

// A miss becomes "none", so one comparison covers both whether something was hit and what it was.
// No test object may therefore bear that name.
std::string HitName(const std::optional<host::RaycastHit>& hit) { return hit ? hit->object->name : "none"; }

const glm::vec3 kForward(0.0f, 0.0f, 1.0f);

TEST(PhysicsRaycast, TheFirstColliderOnTheRayIsHitAndAWallInFrontBlocksTheTarget) {
  TestWorld world;
  world.Box("Target", {0, 1, 5}, {1, 1, 1});
  auto hit = world.physics.Raycast({0, 1, 0}, kForward, 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name, "Target");
  EXPECT_EQ(hit->collider->GetOwner().name, "Target");
  // The target is centred at z 5 and is 1 deep, so its near face is at 5 - 0.5 = 4.5.
  EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hit->point.z, 4.5f, 1e-4f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);

  // Added after the target but nearer, with its front at 3 - 0.1 = 2.9. The result must depend on
  // distance and not on the order of creation.
  world.Box("Wall", {0, 1, 3}, {4, 3, 0.2f});
  EXPECT_EQ(HitName(world.physics.Raycast({0, 1, 0}, kForward, 10.0f)), "Wall");
}

struct RangeCase {
  const char* shape;
  float distance;  // from the ray's origin to the nearest point of the target
  bool hit;
};

class PhysicsRaycastRange : public ::testing::TestWithParam<RangeCase> {};

// Each shape is placed so that its nearest point, not its centre, is at the given distance. A box
// for 2.99 has its centre at 2.99 + 0.5 = 3.49. The cases lie 0.01 to either side of the ray's
// length of 3, so an error in a shape's extent shows up as a wrong hit or miss.
TEST_P(PhysicsRaycastRange, ARayOfLengthThreeReachesWhatIsWithinThree) {
  TestWorld world;
  const RangeCase& c = GetParam();
  host::SceneObject& target = world.Object("Target", {0, 1, 0});
  const std::string shape = c.shape;
  if (shape == "box") {
    target.AddComponent<host::BoxCollider>().size = glm::vec3(1.0f);
    target.GetTransform().localPosition.z = c.distance + 0.5f;
  } else if (shape == "sphere") {
    target.AddComponent<host::SphereCollider>().radius = 0.5f;
    target.GetTransform().localPosition.z = c.distance + 0.5f;
  } else if (shape == "capsule") {
    auto& capsule = target.AddComponent<host::CapsuleCollider>();
    capsule.radius = 0.4f;
    target.GetTransform().localPosition.z = c.distance + 0.4f;
  } else {
    auto& mesh = target.AddComponent<host::MeshCollider>();  // a quad facing the ray
    mesh.vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    mesh.triangles = {0, 1, 2, 0, 2, 3};
    // The quad has no depth, so its position is the distance itself and needs no offset.
    target.GetTransform().localPosition.z = c.distance;
  }
  // Object hands out an inactive object, so the collider's size and position are final before its
  // shape enters the world.
  target.SetActive(true);
  auto hit = world.physics.Raycast({0, 1, 0}, kForward, 3.0f);
  EXPECT_EQ(hit.has_value(), c.hit);
  if (hit) {
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PhysicsRaycastRange,
                         ::testing::Values(RangeCase{"box", 2.99f, true}, RangeCase{"box", 3.01f, false},
                                           RangeCase{"sphere", 2.99f, true}, RangeCase{"sphere", 3.01f, false},
                                           RangeCase{"capsule", 2.99f, true}, RangeCase{"capsule", 3.01f, false},
                                           RangeCase{"mesh", 2.99f, true}, RangeCase{"mesh", 3.01f, false}),
                         [](const auto& info) {
                           // GoogleTest needs unique names within a suite. Shape and outcome
                           // together are unique here, as in "boxWithin" and "boxBeyond"; a second
                           // case with the same pair would clash.
                           return std::string(info.param.shape) + (info.param.hit ? "Within" : "Beyond");
                         });

struct MaskCase {
  const char* name;
  int targetLayer;
  std::optional<host::LayerMask> mask;  // none: the default
  bool hit;
};

class PhysicsRaycastMask : public ::testing::TestWithParam<MaskCase> {};

// A case without a mask calls Raycast without that argument, so it is the method's own default
// that gets tested and not a copy of it.
TEST_P(PhysicsRaycastMask, OnlyLayersOfTheMaskAreSeen) {
  TestWorld world;
  const MaskCase& c = GetParam();
  // Box has already activated the object when the layer is set, and no step follows. The query has
  // to see the new layer all the same.
  world.Box("Target", {0, 0, 5}, {1, 1, 1}).GetOwner().layer = c.targetLayer;
  auto hit = c.mask ? world.physics.Raycast({0, 0, 0}, kForward, host::PhysicsWorld::kInfinity, *c.mask)
                    : world.physics.Raycast({0, 0, 0}, kForward);
  EXPECT_EQ(hit.has_value(), c.hit);
}

// The default mask sees layer 0 but leaves out the Ignore Raycast layer, which an explicit All()
// includes. In the last case the mask has bits 8 and 9 and the target is on 10, so the ray passes.
INSTANTIATE_TEST_SUITE_P(
    Layers, PhysicsRaycastMask,
    ::testing::Values(MaskCase{"DefaultSeesDefault", 0, std::nullopt, true},
                      MaskCase{"DefaultSkipsIgnoreRaycast", host::LayerTable::kIgnoreRaycast, std::nullopt, false},
                      MaskCase{"AllSeesIgnoreRaycast", host::LayerTable::kIgnoreRaycast, host::LayerMask::All(), true},
                      MaskCase{"MaskOfTheLayer", 10, host::LayerMask::Only(10), true},
                      MaskCase{"MaskOfAnotherLayer", 10, host::LayerMask::Only(8) | host::LayerMask::Only(9), false}),
    [](const auto& info) { return std::string(info.param.name); });

// The wall stands in front, at 1.9 against 5.5. The mask must filter colliders during the search:
// dropping the nearest hit afterwards would give "none" in the second query.
TEST(PhysicsRaycast, AMaskLooksThroughOtherLayersToWhatItWants) {
  TestWorld world;
  world.Box("Wall", {0, 0, 2}, {4, 4, 0.2f});
  world.Box("PigMan", {0, 0, 6}, {1, 2, 1}).GetOwner().layer = 10;
  EXPECT_EQ(HitName(world.physics.Raycast({0, 0, 0}, kForward)), "Wall");
  EXPECT_EQ(
      HitName(world.physics.Raycast({0, 0, 0}, kForward, host::PhysicsWorld::kInfinity, host::LayerMask::Only(10))),
      "PigMan");
}

TEST(PhysicsRaycast, TriggersAreHitOnlyWhenAsked) {
  TestWorld world;
  world.Box("Volume", {0, 0, 2}, {2, 2, 1}).SetTrigger(true);
  world.Box("Target", {0, 0, 5}, {1, 1, 1});
  EXPECT_EQ(HitName(world.physics.Raycast({0, 0, 0}, kForward)), "Target");
  // The last argument asks for triggers too. The volume's front at z 1.5 then comes before the
  // target's at 4.5.
  EXPECT_EQ(HitName(world.physics.Raycast({0, 0, 0}, kForward, 10.0f, host::LayerMask::All(), true)), "Volume");
}

// The origin lies inside both the room and the body's capsule. Neither may be reported, not even
// where the ray leaves the room at z 1, so a ray cast from within a character's own collider can
// see past it.
TEST(PhysicsRaycast, ARayFromInsideAColliderDoesNotHitIt) {
  TestWorld world;
  world.Box("Room", {0, 0, 0}, {2, 2, 2});
  auto& body = world.Object("Body", {0, 0, 0});
  body.AddComponent<host::CapsuleCollider>();
  body.SetActive(true);
  world.Box("Target", {0, 0, 5}, {1, 1, 1});
  EXPECT_EQ(HitName(world.physics.Raycast({0, 0.25f, 0}, kForward)), "Target");
}

// No step is made anywhere in this test, so each switch must reach the query at once. A collider
// blocks the ray only while it is solid, enabled and on an active object.
TEST(PhysicsRaycast, DisabledAndSwitchedColliders) {
  TestWorld world;
  auto& gate = world.Box("Gate", {0, 0, 2}, {2, 2, 0.2f});
  world.Box("Target", {0, 0, 5}, {1, 1, 1});
  gate.SetTrigger(true);
  EXPECT_EQ(HitName(world.physics.Raycast({0, 0, 0}, kForward)), "Target");
  gate.SetTrigger(false);  // the way is closed at once
  EXPECT_EQ(HitName(world.physics.Raycast({0, 0, 0}, kForward)), "Gate");
  gate.SetEnabled(false);
  EXPECT_EQ(HitName(world.physics.Raycast({0, 0, 0}, kForward)), "Target");
  gate.GetOwner().SetActive(false);
  // Enabling the collider is not enough while its object is inactive; the gate comes back only
  // with the activation below.
  gate.SetEnabled(true);
  EXPECT_EQ(HitName(world.physics.Raycast({0, 0, 0}, kForward)), "Target");
  gate.GetOwner().SetActive(true);
  EXPECT_EQ(HitName(world.physics.Raycast({0, 0, 0}, kForward)), "Gate");
}

TEST(PhysicsRaycast, MovingCollidersFollowTheirObjectAtTheNextStep) {
  TestWorld world;
  auto& door = world.Box("Door", {0, 0, 3}, {2, 2, 0.2f}, /*isStatic=*/false);
  // The door is 2 wide, so at x 5 it covers 4 to 6 and leaves the ray at x 0 free.
  door.GetTransform().localPosition.x = 5.0f;
  EXPECT_EQ(HitName(world.physics.Raycast({0, 0, 0}, kForward)), "Door");  // not synced yet
  world.Step();
  EXPECT_EQ(HitName(world.physics.Raycast({0, 0, 0}, kForward)), "none");
  door.GetTransform().localPosition.x = 0.0f;
  // The sync alone is enough to bring the door back into the ray, without running a frame.
  world.physics.SyncTransforms();
  EXPECT_EQ(HitName(world.physics.Raycast({0, 0, 0}, kForward)), "Door");
}

TEST(PhysicsRaycast, ScaleAndRotationShapeTheCollider) {
  TestWorld world;
  auto& plank = world.Box("Plank", {0, 0, 5}, {1, 1, 1});
  // The box is static and already in the world. Changing scale and rotation while it is inactive
  // lets the activation build the shape from the new transform.
  plank.GetOwner().SetActive(false);
  plank.GetTransform().localScale = glm::vec3(1.0f, 1.0f, 4.0f);
  plank.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // its long side now along x
  plank.GetOwner().SetActive(true);
  auto hit = world.physics.Raycast({-10, 0, 5}, {1, 0, 0});
  ASSERT_TRUE(hit);
  // The scaled length of 4 lies along x after the turn, so the plank covers x -2 to 2 and the ray
  // from -10 travels 8. If scale or rotation were ignored, the near face would be at -0.5 and the
  // distance 9.5.
  EXPECT_NEAR(hit->distance, 8.0f, 1e-3f);
  EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
}

TEST(PhysicsOverlap, SphereOverlapFindsCollidersOnTheMaskLayers) {
  TestWorld world;
  world.Box("Ground", {0, -0.5f, 0}, {20, 1, 20}).GetOwner().layer = 9;
  auto& player = world.Object("Player", {0, 1, 0});
  player.layer = 8;
  player.AddComponent<host::CapsuleCollider>();
  player.SetActive(true);
  world.Box("Fence", {3, 0.5f, 0}, {0.2f, 1, 4});
  world.Box("Volume", {0, 0.5f, 0}, {2, 2, 2}).SetTrigger(true);

  // Returns the owners' names in the order of the query. The comparisons below are of whole lists,
  // so they check the order of the results as well as their content.
  auto names = [&](const glm::vec3& center, float radius, host::LayerMask mask, bool triggers = false) {
    std::vector<std::string> found;
    for (host::Collider* collider : world.physics.OverlapSphere(center, radius, mask, triggers))
      found.push_back(collider->GetOwner().name);
    return found;
  };
  using Names = std::vector<std::string>;
  // The ground is 1 thick and centred at -0.5, so its top is at y 0. A sphere at 0.2 with radius
  // 0.4 reaches down to -0.2 and overlaps it.
  EXPECT_EQ(names({0, 0.2f, 0}, 0.4f, host::LayerMask::Only(9)), (Names{"Ground"}));
  EXPECT_EQ(names({0, 0.2f, 0}, 0.4f, host::LayerMask::All()), (Names{"Ground", "Player"}));
  EXPECT_EQ(names({0, 0.2f, 0}, 0.4f, host::LayerMask::All(), true), (Names{"Ground", "Player", "Volume"}));
  // The fence's near face is at 3 - 0.1 = 2.9 from the centre line: a radius of 2.4 falls short
  // and 3.0 reaches it. The volume is on layer 0 as well but is a trigger, so it stays out of both
  // lists.
  EXPECT_EQ(names({0, 1.0f, 0}, 2.4f, host::LayerMask::Only(8) | host::LayerMask::Only(0)), (Names{"Player"}));
  EXPECT_EQ(names({0, 1.0f, 0}, 3.0f, host::LayerMask::Only(0)), (Names{"Fence"}));
  EXPECT_TRUE(world.physics.CheckSphere({0, 0.3f, 0}, 0.4f, host::LayerMask::Only(9)));
  // The sphere's lowest point is 0.5 - 0.4 = 0.1, just above the ground; in the line before it was
  // at -0.1.
  EXPECT_FALSE(world.physics.CheckSphere({0, 0.5f, 0}, 0.4f, host::LayerMask::Only(9)));
}

TEST(PhysicsOverlap, SphereTouchesAMeshGround) {
  TestWorld world;
  auto& ground = world.Object("Ground", {0, 0, 0}, true);
  auto& mesh = ground.AddComponent<host::MeshCollider>();
  mesh.vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
  // This winding turns both triangles' normals upwards, to +y.
  mesh.triangles = {0, 3, 2, 0, 2, 1};
  ground.SetActive(true);
  // A flat mesh has no thickness, so contact depends on the distance to the surface alone: 0.39 is
  // within the radius of 0.4 and 0.41 is not.
  EXPECT_TRUE(world.physics.CheckSphere({1, 0.39f, 1}, 0.4f));
  EXPECT_FALSE(world.physics.CheckSphere({1, 0.41f, 1}, 0.4f));
  auto hit = world.physics.Raycast({1, 5, 1}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 5.0f, 1e-4f);
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
  hit = world.physics.Raycast({1, -5, 1}, {0, 1, 0});  // both sides are solid
  ASSERT_TRUE(hit);
  // From below, the reported normal points down, against the ray, although the triangles are wound
  // to face up.
  EXPECT_NEAR(hit->normal.y, -1.0f, 1e-4f);
}

}  // namespace
