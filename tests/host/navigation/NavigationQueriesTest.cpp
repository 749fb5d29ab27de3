/*
 * Checks the navigation service on its own, with no engine and no agents: geometry goes in as
 * vertices and indices, and points, paths and ray hits come out. The query tests share a fixture
 * that builds the walled floor, while the build tests make their own service so that they can
 * build several times and watch what happens to the earlier mesh. Most expected positions follow
 * from the agent radius, by which the mesh keeps clear of walls and edges.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "host/navigation/NavMeshBuildSettings.h"
#include "host/navigation/NavigationService.h"
#include "support/NavigationTestLevel.h"

namespace {

using host::NavMeshPathStatus;
using testing_support::NavigationTestLevel;

class NavigationQueries : public ::testing::Test {
 protected:
  void SetUp() override {
    NavigationTestLevel level = testing_support::WalledFloor();
    ASSERT_TRUE(navigation.Build(level.vertices, level.indices, testing_support::TestSettings()));
  }
  host::NavigationService navigation;
};

// One lookup and its expected outcome. Cases that should find nothing leave `nearest` empty, and
// the test returns before reading it.
struct SampleCase {
  const char* name;
  glm::vec3 point;
  float maxDistance;
  bool found;
  glm::vec3 nearest;  // when found
  friend void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.name; }
};

class NavigationSamplePosition : public NavigationQueries, public ::testing::WithParamInterface<SampleCase> {};

// The limit applies to the distance to the mesh, not to the floor's edge. From x = 10 the mesh at
// 9.25 is 0.75 away and is found with a limit of 1, while from 10.5 it is 1.25 away and is not.
// Inside the wall at x = -0.1, the side at -0.75 is 0.65 away and the other 0.85, so the nearer
// side wins.
TEST_P(NavigationSamplePosition, FindsTheNearestMeshPointWithinTheDistance) {
  const SampleCase& c = GetParam();
  std::optional<host::NavMeshHit> hit = navigation.SamplePosition(c.point, c.maxDistance);
  // This must be a fatal check, because the lines after it dereference the hit and an empty
  // optional has nothing to read.
  ASSERT_EQ(hit.has_value(), c.found);
  if (!c.found) return;
  EXPECT_NEAR(hit->position.x, c.nearest.x, 0.1f);
  EXPECT_NEAR(hit->position.y, c.nearest.y, 0.05f);
  EXPECT_NEAR(hit->position.z, c.nearest.z, 0.1f);
  // The distance is measured in three dimensions from the point asked about, so a point 0.8 above
  // the floor is reported as about 0.8 away.
  EXPECT_NEAR(hit->distance, glm::length(hit->position - c.point), 1e-4f);
  EXPECT_LE(hit->distance, c.maxDistance);
}

// The walkable part stops short of the floor's open edges by the agent radius and one cell (the
// edge cells are drop-offs), so at x = 9.25; and the agent radius from the wall (x = ±0.75).
INSTANTIATE_TEST_SUITE_P(NavigationPoints, NavigationSamplePosition,
                         ::testing::Values(SampleCase{"OnTheFloor", {-5, 0, 1}, 1, true, {-5, 0, 1}},
                                           SampleCase{"AboveTheFloor", {-5, 0.8f, 1}, 1, true, {-5, 0, 1}},
                                           SampleCase{"PastTheEdgeWithinReach", {10.0f, 0, 0}, 1, true, {9.25f, 0, 0}},
                                           SampleCase{"PastTheEdgeOutOfReach", {10.5f, 0, 0}, 1, false, {}},
                                           SampleCase{"HighAboveTheFloor", {-5, 1.5f, 1}, 1, false, {}},
                                           SampleCase{
                                               "InsideTheWallNearestSide", {-0.1f, 0, -2}, 1, true, {-0.75f, 0, -2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationQueries, PathAroundTheWallIsCompleteAndLongerThanTheStraightLine) {
  host::NavMeshPath path = navigation.CalculatePath({-5, 0, 0}, {5, 0, 0});
  // Fatal checks come first, since front() and back() need corners to exist. The loop further down
  // leaves out the first and last corner, which are the two points asked for and lie south of the
  // gap.
  ASSERT_EQ(path.status, NavMeshPathStatus::Complete);
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(glm::length(path.corners.front() - glm::vec3(-5, 0, 0)), 0.0f, 0.05f);
  EXPECT_NEAR(glm::length(path.corners.back() - glm::vec3(5, 0, 0)), 0.0f, 0.05f);
  // Through the gap north of the wall's end at z = 3.
  for (size_t i = 1; i + 1 < path.corners.size(); ++i) EXPECT_GT(path.corners[i].z, 3.0f);
  EXPECT_GT(path.Length(), 10.0f + 1.0f);
}

TEST_F(NavigationQueries, PathToAnIslandIsPartialAndEndsAtTheNearestReachablePoint) {
  host::NavMeshPath path = navigation.CalculatePath({5, 0, 0}, {14, 0, 0});
  ASSERT_EQ(path.status, NavMeshPathStatus::Partial);
  ASSERT_FALSE(path.corners.empty());
  // The path must end at the reachable point closest to the target, so z stays at 0 as well. Just
  // any place along the floor's edge would not do.
  EXPECT_NEAR(path.corners.back().x, 9.25f, 0.1f);
  EXPECT_NEAR(path.corners.back().z, 0.0f, 0.1f);
}

// Invalid differs from Partial: here one end has no mesh near it at all, whereas a partial path
// has both ends on the mesh but no connection between them. An invalid path has no corners.
TEST_F(NavigationQueries, PathWithAnEndOffTheMeshIsInvalid) {
  EXPECT_EQ(navigation.CalculatePath({5, 0, 0}, {40, 0, 0}).status, NavMeshPathStatus::Invalid);
  EXPECT_EQ(navigation.CalculatePath({5, 20, 0}, {6, 0, 0}).status, NavMeshPathStatus::Invalid);
  EXPECT_TRUE(navigation.CalculatePath({5, 20, 0}, {6, 0, 0}).corners.empty());
}

TEST_F(NavigationQueries, RaycastStopsAtTheWallAndPassesInTheOpen) {
  const glm::vec3 start(-5, 0, 0);
  // An empty result means that nothing was in the way, so a hit is the blocked case.
  std::optional<host::NavMeshHit> blocked = navigation.Raycast(start, {5, 0, 0});
  ASSERT_TRUE(blocked.has_value());
  // Short of the wall face (x = -0.25) by about the agent radius.
  EXPECT_LT(blocked->position.x, -0.5f);
  // The two bounds bracket x = -0.75, the wall face at -0.25 moved out by the radius of 0.5. The
  // normal points back towards the start, along -x.
  EXPECT_GT(blocked->position.x, -0.9f);
  EXPECT_NEAR(blocked->normal.x, -1.0f, 0.01f);
  EXPECT_NEAR(blocked->distance, glm::length(blocked->position - start), 1e-4f);
  // At z = 4 the ray passes the wall's end at z = 3 with more than the agent radius to spare.
  EXPECT_FALSE(navigation.Raycast({-5, 0, 4}, {5, 0, 4}).has_value());
}

TEST(NavigationBuild, ReportsPolygonsAndNothingWalkableLeavesNoMesh) {
  host::NavigationService navigation;
  NavigationTestLevel level = testing_support::WalledFloor();
  ASSERT_TRUE(navigation.Build(level.vertices, level.indices, testing_support::TestSettings()));
  EXPECT_GT(navigation.PolygonCount(), 0);
  // Zero is allowed, as a quick build may take less time than the clock can show.
  EXPECT_GE(navigation.LastBuildMilliseconds(), 0.0);

  // A single upright rectangle in the plane x = 0. Its slope is 90 degrees, so no part of it can
  // be walked on.
  const std::vector<glm::vec3> wall{{0, 0, 0}, {0, 3, 0}, {0, 3, 4}, {0, 0, 4}};
  // Well-formed geometry with nothing walkable returns false without throwing, and the mesh from
  // the earlier build is dropped.
  EXPECT_FALSE(navigation.Build(wall, {0, 1, 2, 0, 2, 3}));
  EXPECT_FALSE(navigation.HasMesh());
  EXPECT_EQ(navigation.PolygonCount(), 0);
  // A mesh is built again first. Without it, the checks after the empty input would pass merely
  // because there was no mesh left from before.
  ASSERT_TRUE(navigation.Build(level.vertices, level.indices, testing_support::TestSettings()));
  EXPECT_FALSE(navigation.Build({}, {}));
  EXPECT_FALSE(navigation.HasMesh());
  EXPECT_FALSE(navigation.SamplePosition({0, 0, 0}, 100).has_value());
}

TEST(NavigationBuild, BadInputIsRefusedByNameAndKeepsTheOldMesh) {
  host::NavigationService navigation;
  NavigationTestLevel level = testing_support::WalledFloor();
  ASSERT_TRUE(navigation.Build(level.vertices, level.indices, testing_support::TestSettings()));
  const int polygons = navigation.PolygonCount();

  std::vector<int> badIndices = level.indices;
  // Only the entry at position 4 is spoiled, and the message has to name both that position and
  // its value.
  badIndices[4] = 999;
  try {
    navigation.Build(level.vertices, badIndices);
    // Reached only when nothing was thrown. An exception of another type is not caught here and
    // fails the test too.
    FAIL() << "bad index accepted";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), ("navigation geometry: index 4 is 999, outside the " +
                                std::to_string(level.vertices.size()) + " vertices")
                                   .c_str());
  }
  host::NavMeshBuildSettings settings;
  // Two settings are out of range at once, and both have to appear in one message.
  settings.cellSize = 0.0f;
  settings.agentMaxSlope = 95.0f;
  try {
    navigation.Build(level.vertices, level.indices, settings);
    FAIL() << "bad settings accepted";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(),
                 "navigation mesh settings: agentMaxSlope must be from 0 to below 90 degrees; cellSize must be at "
                 "least 0.01");
  }
  // Input is refused before the old mesh is touched, unlike valid input with nothing to walk on,
  // which replaces it with none.
  EXPECT_EQ(navigation.PolygonCount(), polygons);
  EXPECT_TRUE(navigation.SamplePosition({-5, 0, 0}, 1).has_value());
}

struct ClimbCase {
  const char* name;
  float platformHeight;
  float rampLength;  // 0: a bare step up to the platform
  NavMeshPathStatus expected;
  friend void PrintTo(const ClimbCase& c, std::ostream* os) { *os << c.name; }
};

class NavigationClimb : public ::testing::TestWithParam<ClimbCase> {};

// A platform east of a floor, reached by a ramp or a bare step (climb 0.4 and slope 45 by default).
TEST_P(NavigationClimb, StepsAndSlopesWithinTheLimitsConnect) {
  const ClimbCase& c = GetParam();
  NavigationTestLevel level;
  // The platform begins where the ramp ends. With a ramp length of 0 it stands directly against
  // the floor's edge at x = 0.
  level.Floor(-6, -3, 0, 3).Box({c.rampLength, 0, -3}, {c.rampLength + 6, c.platformHeight, 3});
  if (c.rampLength > 0) level.Ramp(0, -3, c.rampLength, 3, c.platformHeight);
  host::NavigationService navigation;
  ASSERT_TRUE(navigation.Build(level.vertices, level.indices, testing_support::TestSettings()));
  // The goal is the middle of the 6 wide platform, so the margin kept from its edges does not
  // matter. For the gentle ramp that is (7, 1.5, 0).
  host::NavMeshPath path = navigation.CalculatePath({-4, 0, 0}, {c.rampLength + 3, c.platformHeight, 0});
  EXPECT_EQ(path.status, c.expected);
  // A partial path ends below the platform, so its last height is not compared.
  if (c.expected == NavMeshPathStatus::Complete) {
    EXPECT_NEAR(path.corners.back().y, c.platformHeight, 0.1f);
  }
}

INSTANTIATE_TEST_SUITE_P(NavigationLimits, NavigationClimb,
                         ::testing::Values(ClimbCase{"LowStep", 0.3f, 0, NavMeshPathStatus::Complete},
                                           ClimbCase{"HighStep", 0.8f, 0, NavMeshPathStatus::Partial},
                                           ClimbCase{"GentleRamp", 1.5f, 4, NavMeshPathStatus::Complete},
                                           ClimbCase{"SteepRamp", 3.0f, 1.5f, NavMeshPathStatus::Partial}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NavigationBuild, AgentSizeShapesTheMesh) {
  // A 1.6 wide corridor between two walls: open to agents of radius 0.5, closed to radius 1.
  NavigationTestLevel level;
  level.Floor(-10, -5, 10, 5).Box({-1, 0, -5}, {1, 2, -0.8f}).Box({-1, 0, 0.8f}, {1, 2, 5});
  host::NavigationService navigation;
  ASSERT_TRUE(navigation.Build(level.vertices, level.indices, testing_support::TestSettings()));
  // A radius of 0.5 on both sides leaves 1.6 - 1.0 = 0.6 of the corridor. A radius of 1 would need
  // 2.0, so the same geometry then falls into two parts.
  EXPECT_EQ(navigation.CalculatePath({-5, 0, 0}, {5, 0, 0}).status, NavMeshPathStatus::Complete);
  host::NavMeshBuildSettings wide = testing_support::TestSettings();
  wide.agentRadius = 1.0f;
  ASSERT_TRUE(navigation.Build(level.vertices, level.indices, wide));
  EXPECT_EQ(navigation.CalculatePath({-5, 0, 0}, {5, 0, 0}).status, NavMeshPathStatus::Partial);
}

}  // namespace
