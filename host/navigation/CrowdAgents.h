#pragma once

// Internal to host/navigation (includes DetourCrowd): the runtime of every enabled NavMeshAgent.

#include <DetourCrowd.h>
#include <DetourPathCorridor.h>

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "host/navigation/NavMeshPath.h"

namespace host {

class DetourMesh;
class Engine;
class NavMeshAgent;
class PhysicsWorld;

// What the service keeps for one enabled agent. Owned by CrowdAgents from the agent's enable to its
// disable; the agent holds a pointer to it in between.
struct AgentSlot {
  NavMeshAgent* agent = nullptr;
  int crowdIndex = -1;      // place in the crowd; -1 while not on the mesh
  dtPathCorridor corridor;  // the path being followed (from the agent to its end)
  bool hasPath = false;
  bool arrived = false;    // within stopping distance of the path's end: holds still
  bool wantsPath = false;  // `destination` is to be followed (planned again when placed again)
  NavMeshPathStatus status = NavMeshPathStatus::Invalid;
  glm::vec3 destination{0.0f};                // on the mesh
  glm::vec3 plannedTo{0.0f};                  // destination of the last full path search
  std::optional<glm::vec3> velocityOverride;  // set by code for the coming step
  glm::vec3 written{0.0f};                    // object position after our last move
  glm::vec3 meshPosition{0.0f};               // crowd position after our last move
  bool hasWritten = false;
  bool reportedOffMesh = false;
  PhysicsWorld* physics = nullptr;  // where its trigger body is, if anywhere
  int bodyId = 0;
  dtCrowdAgentParams params{};  // as last given to the crowd
  // The next corners of the path from where the agent is (kept from the last move, for steering
  // and for the remaining distance).
  static constexpr int kCorners = 8;
  float corners[kCorners * 3] = {};
  unsigned char cornerFlags[kCorners] = {};
  int cornerCount = 0;
  dtPolyRef cornersFrom = 0;  // polygon the agent was on when they were found
  int cornerAge = 0;          // moves since
};

// Moves agents over the mesh with a dtCrowd. The crowd only steers by velocity (avoidance,
// agent-agent collision, staying on the surface); each agent follows its own path corridor, so it
// stops within its stopping distance, brakes as it arrives and knows its remaining distance.
class CrowdAgents {
 public:
  CrowdAgents();
  CrowdAgents(const CrowdAgents&) = delete;
  CrowdAgents& operator=(const CrowdAgents&) = delete;
  ~CrowdAgents();

  // The engine whose physics service (if any) gets agent bodies, and whose log gets warnings.
  void SetEngine(Engine* engine) { engine_ = engine; }
  // Switches to `mesh` (null: none); every agent is placed again at its position and plans again
  // to its destination. The mesh must stay alive until the next call.
  void SetMesh(const DetourMesh* mesh, float maxAgentRadius);

  // Registers an enabled agent and places it on the mesh at its object's position.
  AgentSlot& Add(NavMeshAgent& agent);
  // Unregisters; the slot is freed.
  void Remove(AgentSlot& slot);
  // Advances every agent by `deltaTime` seconds of game time (nothing moves for 0).
  void Update(float deltaTime);

  bool SetDestination(AgentSlot& slot, const glm::vec3& target);
  void ResetPath(AgentSlot& slot);
  bool Warp(AgentSlot& slot, const glm::vec3& position);
  glm::vec3 Velocity(const AgentSlot& slot) const;
  void SetVelocity(AgentSlot& slot, const glm::vec3& velocity);
  glm::vec3 DesiredVelocity(const AgentSlot& slot) const;
  float RemainingDistance(AgentSlot& slot) const;
  // Corners of the path still ahead, from the agent's position to the path's end.
  std::vector<glm::vec3> Corners(AgentSlot& slot) const;
  NavMeshPath CalculatePath(const AgentSlot& slot, const glm::vec3& target) const;
  // Agent position on the mesh (its object's position without the base offset when off the mesh).
  glm::vec3 MeshPosition(const AgentSlot& slot) const;

  size_t Count() const { return slots_.size(); }
  // Agents placed in the crowd.
  size_t OnMeshCount() const;

 private:
  bool Place(AgentSlot& slot, const glm::vec3& position);
  void Unplace(AgentSlot& slot);
  bool Plan(AgentSlot& slot);
  bool MoveTarget(AgentSlot& slot, const glm::vec3& target, dtPolyRef ref);
  void EnsureCapacity();
  void MakeCrowd(int capacity);
  dtCrowdAgentParams ParamsFor(const NavMeshAgent& agent, unsigned char updateFlags) const;
  void FindCorners(AgentSlot& slot) const;
  // Finds the corners again when they may have changed: on a new polygon, near the next corner,
  // or after a few moves.
  void RefreshCorners(AgentSlot& slot) const;
  glm::vec3 Steer(AgentSlot& slot, const dtCrowdAgent& crowdAgent, float deltaTime);
  void WriteBack(AgentSlot& slot, const dtCrowdAgent& crowdAgent, float deltaTime);
  void MoveBody(const AgentSlot& slot) const;

  Engine* engine_ = nullptr;
  const DetourMesh* mesh_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  int capacity_ = 0;
  int placed_ = 0;
  float maxAgentRadius_ = 1.0f;
  std::vector<std::unique_ptr<AgentSlot>> slots_;  // in order of enabling
};

}  // namespace host
