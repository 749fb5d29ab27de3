#pragma once

#include <glm/vec3.hpp>

#include "host/Component.h"
#include "host/navigation/NavMeshPath.h"

namespace host {

class NavigationService;
struct AgentSlot;

// Moves its object over the navigation mesh towards a destination, steering, braking and stopping
// short of it by its stopping distance. While enabled (and a NavigationService is attached) it is
// an agent of the service's crowd: placed on the mesh at its object's position, moved each frame
// in the Navigation phase, and a body for trigger volumes when a PhysicsWorld is attached.
// Disabled, it keeps its settings and nothing else.
//
// Paths are computed at once when a destination is set, so PathPending() reads false after
// SetDestination returns. Moving the object by code teleports the agent (as Warp does).
class NavMeshAgent : public Component {
 public:
  NavMeshAgent() = default;
  // Copies the settings, not the runtime state.
  NavMeshAgent(const NavMeshAgent& other);

  float speed = 3.5f;             // top speed along the path, units per second
  float acceleration = 8.0f;      // speed change per second (also the braking rate)
  float angularSpeed = 120.0f;    // turn rate in degrees per second when updateRotation is on
  float stoppingDistance = 0.0f;  // stops this far from the end of the path
  bool autoBraking = true;        // slows down to stop at stoppingDistance instead of overshooting
  bool updateRotation = true;     // turns the object to face its motion
  float radius = 0.5f;            // for avoidance between agents
  float height = 2.0f;
  float baseOffset = 0.0f;  // height of the object's origin above the mesh surface

  // Plans a path to the mesh point nearest to `target` and follows it. Returns false (keeping
  // any current path) when the agent is not on the mesh or `target` is not near the mesh.
  bool SetDestination(const glm::vec3& target);
  // Where the agent was last sent (on the mesh).
  glm::vec3 Destination() const;
  // A stopped agent keeps its path but does not follow it.
  bool IsStopped() const { return isStopped_; }
  void SetStopped(bool stopped) { isStopped_ = stopped; }
  // Current velocity. Setting it moves the agent with that velocity in the coming step; steering
  // then goes on from there (with no path, the agent then brakes to a stop).
  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  // Velocity the agent steered for in the last step, after avoiding other agents.
  glm::vec3 DesiredVelocity() const;
  // Distance along the path from the agent to the path's end; 0 without a path.
  float RemainingDistance() const;
  // Always false: paths are computed when the destination is set.
  bool PathPending() const { return false; }
  // True from a successful SetDestination until ResetPath (also after arriving).
  bool HasPath() const;
  // Drops the path; the agent brakes to a stop.
  void ResetPath();
  // Teleports to the mesh point nearest to `position`, keeping the destination. False if there is
  // no mesh near it.
  bool Warp(const glm::vec3& position);
  bool IsOnNavMesh() const;
  // Status of the current path (Invalid without one).
  NavMeshPathStatus PathStatus() const;
  // The path still ahead, from the agent to its end.
  NavMeshPath Path() const;
  // A path from the agent to `target` without following it.
  NavMeshPath CalculatePath(const glm::vec3& target) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class CrowdAgents;

  NavigationService* service_ = nullptr;
  AgentSlot* slot_ = nullptr;  // owned by the service while enabled
  bool isStopped_ = false;
  glm::vec3 destination_{0.0f};
};

}  // namespace host
