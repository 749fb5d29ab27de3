/*
 * Checks the transform hierarchy on bare scene objects, with no engine: how local values compose
 * into world values, what reparenting keeps, how directions become rotations and how children are
 * found by path. Expected vectors are worked out by hand and compared through ExpectNear, since
 * rotations leave small rounding errors.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "host/MathUtil.h"
#include "host/SceneObject.h"

namespace {

// Compares component by component with a tolerance of 1e-4 and prints both vectors on failure.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-4f)))
      << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", " << expected.y << ", "
      << expected.z << ")";
}

TEST(Transform, WorldValuesComposeParentPositionRotationAndScale) {
  host::SceneObject parent("Parent"), child("Child");
  parent.GetTransform().localPosition = {10, 0, 0};
  parent.GetTransform().SetLocalEulerAngles({0, 90, 0});  // turned right: local +z is world +x
  parent.GetTransform().localScale = glm::vec3(2);
  child.GetTransform().SetParent(&parent.GetTransform(), false);
  child.GetTransform().localPosition = {0, 1, 1};
  // Scale comes first, then rotation, then position: (0,1,1) doubles to (0,2,2), turns to (2,2,0)
  // and moves by 10 to (12,2,0).
  ExpectNear(child.GetTransform().Position(), {12, 2, 0});
  ExpectNear(child.GetTransform().Forward(), {1, 0, 0});
  child.GetTransform().SetPosition({10, 0, 4});
  // The way back: the world offset (0,0,4) turns to local (-4,0,0) and is halved by the parent's
  // scale.
  ExpectNear(child.GetTransform().localPosition, {-2, 0, 0});
  ExpectNear(parent.GetTransform().InverseTransformPoint({12, 2, 0}), {0, 1, 1});
}

TEST(Transform, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
  host::SceneObject a("A"), b("B"), item("Item");
  a.GetTransform().localPosition = {5, 0, 0};
  b.GetTransform().localPosition = {0, 0, 7};
  b.GetTransform().SetLocalEulerAngles({0, 180, 0});
  item.GetTransform().SetParent(&a.GetTransform(), false);
  item.GetTransform().localPosition = {1, 0, 0};
  item.GetTransform().SetParent(&b.GetTransform());
  // 5 from A plus the local 1; the move to B must leave this unchanged.
  ExpectNear(item.GetTransform().Position(), {6, 0, 0});
  EXPECT_EQ(a.GetTransform().ChildCount(), 0u);
  ASSERT_EQ(b.GetTransform().ChildCount(), 1u);
  item.GetTransform().SetParent(&a.GetTransform(), false);
  ExpectNear(item.GetTransform().localPosition, {-6, 0, 7});  // the local values of the old parent frame
  // A cycle is refused.
  a.GetTransform().SetParent(&item.GetTransform());
  // The item is A's child at this point, so A stays a root.
  EXPECT_EQ(a.GetTransform().Parent(), nullptr);
}

TEST(Transform, LookAtKeepsWorldUpAndEulerAnglesFollowTheConvention) {
  host::SceneObject eye("Eye");
  eye.GetTransform().localPosition = {0, 1, 0};
  eye.GetTransform().LookAt({3, 1, 0});
  ExpectNear(eye.GetTransform().Forward(), {1, 0, 0});
  ExpectNear(eye.GetTransform().Up(), {0, 1, 0});
  ExpectNear(eye.GetTransform().EulerAngles(), {0, 90, 0});
  // The direction is (0,-1,1), equal parts down and ahead, hence 45 degrees.
  eye.GetTransform().LookAt({0, 0, 1});  // down and ahead: positive pitch
  ExpectNear(eye.GetTransform().EulerAngles(), {45, 0, 0});
  EXPECT_GT(eye.GetTransform().Up().y, 0.0f);
  // Looking along world up leaves no sideways axis to derive from it, so this direction is a
  // special case.
  ExpectNear(host::LookRotation({0, 1, 0}) * glm::vec3(0, 0, 1), {0, 1, 0});  // straight up still works
}

TEST(Transform, FindWalksChildPathsByName) {
  host::SceneObject house("House"), door("Door"), handle("Handle");
  door.GetTransform().SetParent(&house.GetTransform());
  handle.GetTransform().SetParent(&door.GetTransform());
  EXPECT_EQ(house.GetTransform().Find("Door/Handle"), &handle.GetTransform());
  // A path starts at the direct children; a grandchild's bare name doesn't match.
  EXPECT_EQ(house.GetTransform().Find("Handle"), nullptr);
  EXPECT_EQ(&handle.GetTransform().Root(), &house.GetTransform());
  EXPECT_TRUE(handle.GetTransform().IsChildOf(house.GetTransform()));
  EXPECT_EQ(house.GetComponentsInChildren<host::Transform>().back(), &handle.GetTransform());
}

}  // namespace
