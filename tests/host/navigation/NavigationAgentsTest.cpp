/*
 * Drives navigation agents through a running engine, one fixed step at a time, and checks where
 * they end up and what they report. Each test starts with a fresh fixture: the navigation service
 * is attached to the engine, a walled floor is built into a mesh, and agents are then spawned on
 * it. A test sets a destination or a velocity, steps the engine, and reads position, velocity and
 * path state back from the agent. Many expectations are read with no step in between, and those
 * pin down which calls take effect at once.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "host/Engine.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/navigation/NavigationService.h"
#include "support/NavigationTestLevel.h"
#include "host/platform/Logger.h"

namespace {

using host::NavMeshAgent;
using host::NavMeshPathStatus;

constexpr float kStep = 1.0f / 60.0f;

// Distance on the ground plane. Height is dropped, so the small gap between the mesh surface and
// the y = 0 of a target does not count as a miss.
float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

class NavigationAgents : public ::testing::Test {
 protected:
  // The mesh must exist before the first Spawn, because the tests expect an agent to be on it as
  // soon as it is added. A fatal failure here makes the test framework skip the test body.
  void SetUp() override {
    log.SetEcho(false);
    log.SetCapture(true);
    navigation.Attach(engine);
    testing_support::NavigationTestLevel level = testing_support::WalledFloor();
    ASSERT_TRUE(navigation.Build(level.vertices, level.indices, testing_support::TestSettings()));
  }

  // The position is set before the component is added, so the agent starts from `at` and not from
  // wherever a new object stands.
  NavMeshAgent& Spawn(const glm::vec3& at, const std::string& name = "Pig") {
    host::SceneObject& object = engine.CreateObject(name);
    object.GetTransform().SetPosition(at);
    return object.AddComponent<NavMeshAgent>();
  }

  glm::vec3 PositionOf(const NavMeshAgent& agent) const { return agent.GetTransform().Position(); }

  // Steps until the agent stops (or `seconds` pass); returns the remaining distance of every frame.
  std::vector<float> RunUntilStill(NavMeshAgent& agent, float seconds) {
    // Stillness has to last ten frames in a row, because an agent that has only just been given a
    // path also has no speed yet. Those still frames are recorded too, so the last entry is the
    // distance at rest, unless the time ran out first.
    std::vector<float> remaining;
    int still = 0;
    for (int frame = 0; frame < static_cast<int>(seconds / kStep) && still < 10; ++frame) {
      engine.Step(kStep);
      remaining.push_back(agent.RemainingDistance());
      still = glm::length(agent.Velocity()) < 1e-3f ? still + 1 : 0;
    }
    return remaining;
  }

  // Members are built in this order and destroyed in reverse. The engine takes the log, so the log
  // comes first, and the engine with its agents goes away while the navigation service still
  // exists.
  host::Logger log;
  host::NavigationService navigation;
  host::Engine engine{log};
};

// PrintTo makes a failure show the case's name where the framework would otherwise print the raw
// bytes of the struct.
struct ArrivalCase {
  const char* name;
  float stoppingDistance;
  friend void PrintTo(const ArrivalCase& c, std::ostream* os) { *os << c.name; }
};

class NavigationArrival : public NavigationAgents, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(NavigationArrival, AgentWalksAroundTheWallAndStopsWithinStoppingDistance) {
  NavMeshAgent& agent = Spawn({-5, 0, 0});
  agent.stoppingDistance = GetParam().stoppingDistance;
  const glm::vec3 target(5, 0, 0);
  // The checks that follow run without a step, so the path has to be ready when SetDestination
  // returns.
  ASSERT_TRUE(agent.SetDestination(target));
  EXPECT_FALSE(agent.PathPending());
  EXPECT_TRUE(agent.HasPath());
  EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::Complete);
  // The straight line is 10 long. Round the wall's end, with bends near (-0.75, 3.5) and (0.75,
  // 3.5), it is about 5.5 + 1.5 + 5.5 = 12.5.
  const float start = agent.RemainingDistance();
  EXPECT_GT(start, 11.0f);  // around the wall, not through it

  std::vector<float> remaining = RunUntilStill(agent, 20.0f);
  ASSERT_FALSE(remaining.empty());
  // A rise of up to 0.05 between frames is tolerated. A larger one would mean that the agent
  // turned back or was given a longer way.
  for (size_t i = 1; i < remaining.size(); ++i) EXPECT_LE(remaining[i], remaining[i - 1] + 0.05f) << "frame " << i;
  // With a stopping distance of 2 the agent must rest between 1.75 and 2.06 from the end. With 0
  // only the upper bound matters, as the lower one is negative.
  EXPECT_LE(remaining.back(), GetParam().stoppingDistance + 0.06f);
  EXPECT_GE(remaining.back(), GetParam().stoppingDistance - 0.25f);
  EXPECT_NEAR(Flat(PositionOf(agent), target), GetParam().stoppingDistance, 0.25f);
  EXPECT_LT(glm::length(agent.Velocity()), 1e-3f);
  // Arriving does not clear the path. Code that waits for arrival has to look at the distance, not
  // at HasPath.
  EXPECT_TRUE(agent.HasPath());
  // It never went through the wall.
  EXPECT_LT(remaining.size() * kStep, 20.0f);
}

INSTANTIATE_TEST_SUITE_P(NavigationDistances, NavigationArrival,
                         ::testing::Values(ArrivalCase{"AtTheDestination", 0.0f}, ArrivalCase{"ShortOfIt", 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationAgents, AgentTurnsToFaceItsMotion) {
  NavMeshAgent& agent = Spawn({-5, 0, -3});
  // 720 degrees a second for 30 frames is a full turn, so half a second is enough whatever way the
  // agent faced at first.
  agent.angularSpeed = 720.0f;
  ASSERT_TRUE(agent.SetDestination({-5, 0, 3}));
  for (int i = 0; i < 30; ++i) engine.Step(kStep);
  glm::vec3 forward = agent.GetTransform().Forward();
  EXPECT_NEAR(forward.z, 1.0f, 0.05f);
  agent.updateRotation = false;
  // glm takes w first, so this is the identity rotation, which faces +z. The next walk goes
  // towards -x, and with updateRotation off the heading must not follow it.
  agent.GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
  ASSERT_TRUE(agent.SetDestination({-8, 0, 3}));
  for (int i = 0; i < 30; ++i) engine.Step(kStep);
  EXPECT_NEAR(agent.GetTransform().Forward().z, 1.0f, 1e-5f);
}

TEST_F(NavigationAgents, UnreachableDestinationGivesAPartialPathToTheNearestPoint) {
  NavMeshAgent& agent = Spawn({5, 0, 0});
  // The target is on ground the mesh does not connect to. That still counts as success here, and
  // only the status tells it from a full path.
  ASSERT_TRUE(agent.SetDestination({14, 0, 0}));
  EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::Partial);
  RunUntilStill(agent, 10.0f);
  // The floor ends at x = 10, and the mesh stops short by the agent radius and a cell: 10 - 0.5 -
  // 0.25 = 9.25. The remaining distance runs to that point, not to the target at 14, so it still
  // falls to about zero.
  EXPECT_NEAR(PositionOf(agent).x, 9.25f, 0.15f);
  EXPECT_LE(agent.RemainingDistance(), 0.06f);
}

TEST_F(NavigationAgents, SettingVelocityMovesTheAgentThatWayForTheStep) {
  NavMeshAgent& agent = Spawn({-5, 0, 0});
  agent.SetVelocity({2, 0, 0});
  EXPECT_EQ(agent.Velocity(), glm::vec3(2, 0, 0));
  const glm::vec3 before = PositionOf(agent);
  // One long step makes the distance easy to check: 2 units a second for 0.1 s is 0.2.
  engine.Step(0.1f);
  EXPECT_NEAR(PositionOf(agent).x - before.x, 0.2f, 1e-3f);
  EXPECT_NEAR(PositionOf(agent).z, before.z, 1e-3f);
  // Without a path it then brakes to a stop.
  for (int i = 0; i < 60; ++i) engine.Step(kStep);
  EXPECT_LT(glm::length(agent.Velocity()), 1e-3f);
  // The mesh still holds it: pushed at the wall, it stays on its side (the mesh keeps about the agent
  // radius off the wall face at x = -0.25, less the mesh's edge simplification of about a cell).
  for (int i = 0; i < 120; ++i) {
    // The velocity is set again before each step because the agent brakes when left alone.
    // Unhindered, 120 steps at 3 units a second cover 6 units, which from about x = -4.8 would end
    // beyond the wall.
    agent.SetVelocity({3, 0, 0});
    engine.Step(kStep);
  }
  EXPECT_LT(PositionOf(agent).x, -0.5f);
}

TEST_F(NavigationAgents, VelocitySetToTheDesiredOneEachFrameChasesWithoutLag) {
  NavMeshAgent& agent = Spawn({-8, 0, -3});
  agent.acceleration = 1.0f;  // 3.5 s to full speed on its own
  agent.autoBraking = false;
  ASSERT_TRUE(agent.SetDestination({-8, 0, 3}));
  engine.Step(kStep);
  for (int i = 0; i < 10; ++i) {
    // By acceleration alone, 11 steps would give only 11/60, or about 0.18 units a second.
    // Reaching `speed` shows that a velocity set by hand skips the ramp.
    agent.SetVelocity(agent.DesiredVelocity());
    engine.Step(kStep);
  }
  EXPECT_NEAR(glm::length(agent.Velocity()), agent.speed, 0.1f);
}

TEST_F(NavigationAgents, ChasesADestinationThatMovesEveryFrame) {
  NavMeshAgent& agent = Spawn({-8, 0, -4});
  agent.speed = 3.0f;
  agent.stoppingDistance = 1.0f;
  // The quarry walks at 2 units a second north, through the gap, and south behind the wall.
  const std::vector<glm::vec3> route{{-6, 0, -4}, {-6, 0, 4}, {6, 0, 4}, {6, 0, -4}};
  glm::vec3 quarry = route.front();
  size_t leg = 1;
  // The route is 8 + 12 + 8 = 28 units, which the quarry walks in 14 s. The 6 s left let the
  // faster agent close in to its stopping distance.
  for (int frame = 0; frame < 60 * 20; ++frame) {
    if (leg < route.size()) {
      glm::vec3 toward = route[leg] - quarry;
      float step = 2.0f * kStep;
      // Within one step of a corner the quarry snaps onto it. This prevents overshooting, and
      // normalize never gets a zero vector.
      if (glm::length(toward) <= step) {
        quarry = route[leg++];
      } else {
        quarry += glm::normalize(toward) * step;
      }
    }
    // The destination is replaced on each of the 1200 frames, so an agent that lost its motion on
    // every new request would fall behind.
    ASSERT_TRUE(agent.SetDestination(quarry));
    engine.Step(kStep);
  }
  EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::Complete);
  EXPECT_LE(agent.RemainingDistance(), 1.06f);
  // The path followed is as short as a fresh one.
  EXPECT_LE(agent.RemainingDistance(), navigation.CalculatePath(PositionOf(agent), quarry).Length() + 0.1f);
  EXPECT_GT(PositionOf(agent).x, 0.25f);  // went round to the quarry's side of the wall
}

TEST_F(NavigationAgents, TimeScaleZeroHoldsAgents) {
  NavMeshAgent& agent = Spawn({-5, 0, 0});
  ASSERT_TRUE(agent.SetDestination({-5, 0, 4}));
  for (int i = 0; i < 10; ++i) engine.Step(kStep);
  const glm::vec3 paused = PositionOf(agent);
  // The engine is still stepped with a full frame time, so only the scale holds the agent. The
  // comparison is exact, since even a tiny drift would be wrong.
  engine.Time().SetTimeScale(0.0f);
  for (int i = 0; i < 30; ++i) engine.Step(kStep);
  EXPECT_EQ(PositionOf(agent), paused);
  engine.Time().SetTimeScale(1.0f);
  for (int i = 0; i < 10; ++i) engine.Step(kStep);
  // No destination is set again after the pause, so this movement shows that the path survived it.
  EXPECT_GT(Flat(PositionOf(agent), paused), 0.1f);
}

TEST_F(NavigationAgents, StoppedAgentKeepsItsPathAndResumes) {
  NavMeshAgent& agent = Spawn({-5, 0, -4});
  ASSERT_TRUE(agent.SetDestination({-5, 0, 4}));
  for (int i = 0; i < 20; ++i) engine.Step(kStep);
  agent.SetStopped(true);
  // Stopping alone would leave the agent's speed to be braked away. Zeroing the velocity and
  // taking one step gives a resting position that can be compared exactly.
  agent.SetVelocity({0, 0, 0});
  engine.Step(kStep);
  const glm::vec3 held = PositionOf(agent);
  for (int i = 0; i < 30; ++i) engine.Step(kStep);
  EXPECT_EQ(PositionOf(agent), held);
  EXPECT_TRUE(agent.HasPath());
  agent.SetStopped(false);
  RunUntilStill(agent, 10.0f);
  EXPECT_LT(Flat(PositionOf(agent), {-5, 0, 4}), 0.1f);
}

TEST_F(NavigationAgents, ResetPathDropsThePathAndTheAgentStops) {
  NavMeshAgent& agent = Spawn({-5, 0, -4});
  ASSERT_TRUE(agent.SetDestination({-5, 0, 4}));
  for (int i = 0; i < 20; ++i) engine.Step(kStep);
  agent.ResetPath();
  EXPECT_FALSE(agent.HasPath());
  // A remaining distance of zero also means "no path". Callers must check HasPath or the status
  // before they read it as arrival.
  EXPECT_EQ(agent.RemainingDistance(), 0.0f);
  EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::Invalid);
  RunUntilStill(agent, 5.0f);
  // Twenty frames cover only a small part of the 8 units, so an agent that brakes ends far from
  // the goal, while one that kept walking would reach it.
  EXPECT_GT(Flat(PositionOf(agent), {-5, 0, 4}), 2.0f);
}

TEST_F(NavigationAgents, DisablingTakesTheAgentOutOfTheCrowdAndEnablingPutsItBack) {
  NavMeshAgent& agent = Spawn({-5, 0, 0});
  NavMeshAgent& other = Spawn({-6, 0, 0}, "Other");
  ASSERT_EQ(navigation.AgentsOnMesh(), 2u);
  agent.SetEnabled(false);
  // Both counts drop at once, without a step, and a disabled agent refuses destinations.
  EXPECT_EQ(navigation.AgentsOnMesh(), 1u);
  EXPECT_EQ(navigation.AgentCount(), 1u);
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({-5, 0, 4}));
  // While disabled, the transform belongs to the caller, and the simulation must not write the old
  // position back over it.
  agent.GetTransform().SetPosition({-3, 0, 2});
  for (int i = 0; i < 10; ++i) engine.Step(kStep);
  EXPECT_EQ(PositionOf(agent), glm::vec3(-3, 0, 2));
  agent.SetEnabled(true);
  EXPECT_EQ(navigation.AgentsOnMesh(), 2u);
  EXPECT_TRUE(agent.IsOnNavMesh());
  // Enabling places the agent where its transform is now, not where it left the crowd.
  EXPECT_NEAR(Flat(PositionOf(agent), {-3, 0, 2}), 0.0f, 1e-4f);
  EXPECT_TRUE(agent.SetDestination({-3, 0, 4}));
  // Deactivating the owner takes an agent out just as disabling the component does.
  other.GetOwner().SetActive(false);
  EXPECT_EQ(navigation.AgentsOnMesh(), 1u);
  engine.Destroy(agent.GetOwner());
  engine.Step(kStep);
  EXPECT_EQ(navigation.AgentCount(), 0u);
}

TEST_F(NavigationAgents, RebuildingTheMeshPlacesAgentsAgainAndTheyCarryOn) {
  NavMeshAgent& agent = Spawn({-5, 0, -4});
  ASSERT_TRUE(agent.SetDestination({5, 0, -4}));
  for (int i = 0; i < 30; ++i) engine.Step(kStep);
  // The wall is gone in the new level: the way is now straight.
  testing_support::NavigationTestLevel open;
  open.Floor(-10, -5, 10, 5);
  ASSERT_TRUE(navigation.Build(open.vertices, open.indices, testing_support::TestSettings()));
  // No step has run since Build, so placing the agents and planning their paths anew happens
  // inside that call.
  EXPECT_TRUE(agent.IsOnNavMesh());
  EXPECT_TRUE(agent.HasPath());
  EXPECT_NEAR(agent.RemainingDistance(), Flat(PositionOf(agent), {5, 0, -4}), 0.05f);
  RunUntilStill(agent, 10.0f);
  EXPECT_LT(Flat(PositionOf(agent), {5, 0, -4}), 0.1f);

  navigation.Clear();
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.HasPath());
}

TEST_F(NavigationAgents, MovingTheObjectOrWarpingTeleportsAndKeepsTheDestination) {
  NavMeshAgent& agent = Spawn({-5, 0, -4});
  ASSERT_TRUE(agent.SetDestination({-5, 0, 4}));
  engine.Step(kStep);
  agent.GetTransform().SetPosition({5, 0, -4});
  // A position written to the transform is picked up by the next step. Warp needs none: the
  // distance from z = 3 to z = 4 is read straight after it.
  engine.Step(kStep);
  EXPECT_GT(agent.RemainingDistance(), 12.0f);  // now from the east side, around the wall
  EXPECT_TRUE(agent.Warp({-5, 0, 3}));
  EXPECT_NEAR(agent.RemainingDistance(), 1.0f, 0.05f);
  // A failed warp does not leave the agent where it was. It ends up off the mesh.
  EXPECT_FALSE(agent.Warp({40, 0, 0}));
  EXPECT_FALSE(agent.IsOnNavMesh());
}

TEST_F(NavigationAgents, AgentFarFromTheMeshIsOffItAndSaysSo) {
  NavMeshAgent& agent = Spawn({-5, 30, 0}, "Floating Pig");
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({-5, 0, 4}));
  EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
  bool warned = false;
  // The warning can be found here because SetUp turned capture on before the agent was spawned.
  for (const host::LogLine& line : log.Captured())
    warned |= line.level == host::LogLevel::Warning &&
              line.text.find("NavMeshAgent on 'Floating Pig' is not near the navigation mesh") != std::string::npos;
  EXPECT_TRUE(warned);
}

TEST_F(NavigationAgents, AgentsKeepApart) {
  NavMeshAgent& a = Spawn({-8, 0, 0}, "A");
  NavMeshAgent& b = Spawn({-2, 0, 0}, "B");
  // Each agent heads for the other's starting point on the same line, so they meet head-on and
  // have to steer around each other.
  ASSERT_TRUE(a.SetDestination({-2, 0, 0}));
  ASSERT_TRUE(b.SetDestination({-8, 0, 0}));
  float closest = 100.0f;
  for (int i = 0; i < 240; ++i) {
    engine.Step(kStep);
    // The minimum is taken over all frames, because an overlap in passing would be gone by the
    // end.
    closest = std::min(closest, Flat(PositionOf(a), PositionOf(b)));
  }
  EXPECT_GT(closest, a.radius + b.radius - 0.1f);
}

TEST_F(NavigationAgents, PathOfTheAgentAndCalculatedPaths) {
  NavMeshAgent& agent = Spawn({-5, 0, 0});
  EXPECT_EQ(agent.CalculatePath({5, 0, 0}).status, NavMeshPathStatus::Complete);
  EXPECT_EQ(agent.CalculatePath({14, 0, 0}).status, NavMeshPathStatus::Partial);
  // Asking for a path is only a query and must not give the agent one to follow.
  EXPECT_FALSE(agent.HasPath());
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  host::NavMeshPath path = agent.Path();
  // A start, at least one bend and an end: two corners would be a straight line through the wall.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.Length(), agent.RemainingDistance(), 1e-3f);
}

}  // namespace
