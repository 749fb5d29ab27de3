/*
 * Moves navigation agents over a Detour mesh. Paths are kept outside the crowd: a slot has its own
 * corridor and next corners, while the dtCrowd agent supplies position, velocity and avoidance.
 * Update handles teleports, asks Steer for a velocity, steps the crowd once and lets WriteBack
 * carry the result to the corridor, the transform and the physics body. A crowdIndex of -1 marks
 * an agent that is off the mesh; destination and wantsPath outlive that state, so that Place can
 * plan again. SetMesh must supply a mesh before agents can be placed.
 */
#include "host/navigation/CrowdAgents.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "host/Engine.h"
#include "host/navigation/DetourMesh.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/physics/PhysicsWorld.h"

namespace host {

namespace {

// Box searched for the mesh under an agent, a destination or a path end.
constexpr glm::vec3 kSnapHalfExtents{2.0f, 2.0f, 2.0f};
// An agent this close to the end of its path (beyond the stopping distance) has arrived.
constexpr float kArrivalTolerance = 0.05f;
// A destination this close to the current one keeps the current path.
constexpr float kSameDestination = 1e-3f;
// A destination that moves less than this from where the path was last searched to is followed by
// stretching the path's end (a chase re-targets every frame); further, the path is searched again.
constexpr float kStretchReach = 1.0f;
constexpr int kFirstCapacity = 32;
// Room in a corridor beyond the longest search result, for polygons merged in while moving.
constexpr int kCorridorSlack = 64;

const float* Raw(const glm::vec3& v) { return &v.x; }
glm::vec3 Vec(const float* v) { return {v[0], v[1], v[2]}; }

float Flat(const glm::vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// Heading around the y axis: 0 faces +z and a quarter turn, pi/2, faces +x. WriteBack builds its
// rotation by the same convention.
float Yaw(const glm::quat& rotation) {
  glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  return std::atan2(forward.x, forward.z);
}

// Sum of the segment lengths from `start` through `count` corners (`flat`: measured across the
// ground only, so small height differences between mesh layers do not count).
float DistanceThrough(const glm::vec3& start, const float* corners, int count, bool flat = false) {
  float distance = 0.0f;
  glm::vec3 previous = start;
  for (int i = 0; i < count; ++i) {
    glm::vec3 corner = Vec(corners + 3 * i);
    glm::vec3 segment = corner - previous;
    if (flat) segment.y = 0.0f;
    distance += glm::length(segment);
    previous = corner;
  }
  return distance;
}

// A field missing from this list could change without Update passing it to the crowd; userData is
// left out because ParamsFor sets it to null.
bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
  return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
         a.maxSpeed == b.maxSpeed && a.collisionQueryRange == b.collisionQueryRange &&
         a.pathOptimizationRange == b.pathOptimizationRange && a.separationWeight == b.separationWeight &&
         a.updateFlags == b.updateFlags && a.obstacleAvoidanceType == b.obstacleAvoidanceType &&
         a.queryFilterType == b.queryFilterType;
}

}  // namespace

CrowdAgents::CrowdAgents() = default;

CrowdAgents::~CrowdAgents() { dtFreeCrowd(crowd_); }

// Builds a crowd of the given capacity and swaps it in for the old one. The old crowd and the
// slots stay untouched until the agents have been carried over, so an exception leaves the former
// state in place.
void CrowdAgents::MakeCrowd(int capacity) {
  dtCrowd* crowd = dtAllocCrowd();
  if (!crowd || !crowd->init(capacity, maxAgentRadius_, &mesh_->Mesh())) {
    dtFreeCrowd(crowd);
    throw std::runtime_error("navigation crowd could not be set up (out of memory)");
  }
  // A light sampling around the desired velocity: agents here rarely crowd, and it is the costliest
  // part of a step.
  dtObstacleAvoidanceParams avoidance{};
  avoidance.velBias = 0.4f;
  avoidance.weightDesVel = 2.0f;
  avoidance.weightCurVel = 0.75f;
  avoidance.weightSide = 0.75f;
  avoidance.weightToi = 2.5f;
  avoidance.horizTime = 2.5f;
  avoidance.gridSize = 33;
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 1;
  crowd->setObstacleAvoidanceParams(0, &avoidance);
  dtQueryFilter* filter = crowd->getEditableFilter(0);
  // Copied from the mesh's filter so that the crowd walks the same polygons as the path queries.
  filter->setIncludeFlags(mesh_->Filter().getIncludeFlags());
  filter->setExcludeFlags(mesh_->Filter().getExcludeFlags());

  // Carry the placed agents over (growing keeps positions and velocities).
  std::vector<int> indices(slots_.size(), -1);
  for (size_t i = 0; i < slots_.size(); ++i) {
    const AgentSlot& slot = *slots_[i];
    if (slot.crowdIndex < 0) continue;
    const dtCrowdAgent* old = crowd_->getAgent(slot.crowdIndex);
    indices[i] = crowd->addAgent(old->npos, &slot.params);
    if (indices[i] < 0) {
      dtFreeCrowd(crowd);
      throw std::runtime_error("navigation crowd could not take its agents over");
    }
    // addAgent starts an agent at rest, so the velocities are copied by hand.
    dtCrowdAgent* moved = crowd->getEditableAgent(indices[i]);
    dtVcopy(moved->vel, old->vel);
    dtVcopy(moved->nvel, old->nvel);
  }
  // The slots take their new indices only now that no step can fail any more.
  for (size_t i = 0; i < slots_.size(); ++i)
    if (indices[i] >= 0) slots_[i]->crowdIndex = indices[i];
  dtFreeCrowd(crowd_);
  crowd_ = crowd;
  capacity_ = capacity;
}

// Called before an agent is added, as a dtCrowd cannot grow in place: with 32 agents placed, the
// 33rd causes a new crowd of 64.
void CrowdAgents::EnsureCapacity() {
  if (!crowd_) {
    MakeCrowd(kFirstCapacity);
  } else if (placed_ >= capacity_) {
    MakeCrowd(capacity_ * 2);
  }
}

// Agents are unplaced first, while crowd_ still exists, and then the crowd goes, since it refers
// to the old mesh. With a null mesh the agents stay unplaced; otherwise they are placed again from
// their transforms, and those that still want a path plan it anew.
void CrowdAgents::SetMesh(const DetourMesh* mesh, float maxAgentRadius) {
  for (auto& slot : slots_) Unplace(*slot);
  dtFreeCrowd(crowd_);
  crowd_ = nullptr;
  capacity_ = 0;
  placed_ = 0;
  mesh_ = mesh;
  maxAgentRadius_ = std::max(maxAgentRadius, 0.1f);
  if (!mesh_) return;
  for (auto& slot : slots_) {
    slot->reportedOffMesh = false;
    Place(*slot, slot->agent->GetTransform().Position() - glm::vec3(0.0f, slot->agent->baseOffset, 0.0f));
  }
}

// Raises settings that are too low and derives the ranges from the radius: 0.5 gives 4 and 15,
// while 0.1 gives 0.8, raised to 1, and 3.
dtCrowdAgentParams CrowdAgents::ParamsFor(const NavMeshAgent& agent, unsigned char updateFlags) const {
  dtCrowdAgentParams params{};
  params.radius = std::max(agent.radius, 0.0f);
  params.height = std::max(agent.height, 0.01f);
  params.maxAcceleration = std::max(agent.acceleration, 0.0f);
  params.maxSpeed = std::max(agent.speed, 0.0f);
  params.collisionQueryRange = std::max(params.radius * 8.0f, 1.0f);
  params.pathOptimizationRange = std::max(params.radius * 30.0f, 1.0f);
  params.separationWeight = 0.0f;
  params.updateFlags = updateFlags;
  params.obstacleAvoidanceType = 0;
  params.queryFilterType = 0;
  params.userData = nullptr;
  return params;
}

AgentSlot& CrowdAgents::Add(NavMeshAgent& agent) {
  auto slot = std::make_unique<AgentSlot>();
  slot->agent = &agent;
  if (!slot->corridor.init(DetourMesh::kMaxPathPolys + kCorridorSlack))
    throw std::runtime_error("navigation agent path could not be set up (out of memory)");
  // Slots are held by unique_ptr, so this reference stays valid when slots_ grows, until Remove
  // destroys the slot.
  AgentSlot& added = *slot;
  slots_.push_back(std::move(slot));
  if (engine_) {
    if (PhysicsWorld* physics = engine_->FindService<PhysicsWorld>()) {
      added.physics = physics;
      added.bodyId = physics->AddBody(agent.GetOwner(), std::max(agent.radius, 0.0f), std::max(agent.height, 0.0f),
                                      agent.GetOwner().layer);
    }
  }
  try {
    if (mesh_) Place(added, agent.GetTransform().Position() - glm::vec3(0.0f, agent.baseOffset, 0.0f));
  } catch (...) {
    Remove(added);
    throw;
  }
  MoveBody(added);
  return added;
}

void CrowdAgents::Remove(AgentSlot& slot) {
  Unplace(slot);
  if (slot.physics) slot.physics->RemoveBody(slot.bodyId);
  std::erase_if(slots_, [&slot](const auto& owned) { return owned.get() == &slot; });
}

// Puts an agent on the mesh near the given position, dropping its old path and velocity first.
// When no mesh is within reach, the agent stays unplaced and Update passes over it until Warp or
// SetMesh places it.
bool CrowdAgents::Place(AgentSlot& slot, const glm::vec3& position) {
  Unplace(slot);
  if (!mesh_) return false;
  NavMeshAgent& agent = *slot.agent;
  std::optional<DetourMesh::Location> spot = mesh_->Snap(position, kSnapHalfExtents);
  if (!spot) {
    // The flag limits the warning to one until a placement succeeds or the mesh changes.
    if (!slot.reportedOffMesh && engine_) {
      engine_->LogWarning("NavMeshAgent on '" + agent.GetOwner().name + "' is not near the navigation mesh at (" +
                          std::to_string(position.x) + ", " + std::to_string(position.y) + ", " +
                          std::to_string(position.z) + ")");
    }
    slot.reportedOffMesh = true;
    return false;
  }
  EnsureCapacity();
  slot.params = ParamsFor(agent, 0);
  int index = crowd_->addAgent(Raw(spot->position), &slot.params);
  if (index < 0) throw std::runtime_error("navigation crowd is full");
  slot.crowdIndex = index;
  ++placed_;
  slot.reportedOffMesh = false;
  slot.corridor.reset(spot->ref, Raw(spot->position));
  slot.hasPath = false;
  slot.arrived = false;
  slot.status = NavMeshPathStatus::Invalid;
  agent.GetTransform().SetPosition(spot->position + glm::vec3(0.0f, agent.baseOffset, 0.0f));
  // Read back from the transform, as Update compares it exactly: a rounding difference would look
  // like a teleport.
  slot.written = agent.GetTransform().Position();
  slot.meshPosition = spot->position;
  slot.hasWritten = true;
  MoveBody(slot);
  // wantsPath and destination survive Unplace, so a teleported agent heads for the same goal from
  // its new spot.
  if (slot.wantsPath) Plan(slot);
  return true;
}

void CrowdAgents::MoveBody(const AgentSlot& slot) const {
  if (slot.physics) slot.physics->MoveBody(slot.bodyId, MeshPosition(slot));
}

// Can be called on a slot that is not placed: placed_ drops only when an agent really leaves the
// crowd, which keeps the count right when Place unplaces again.
void CrowdAgents::Unplace(AgentSlot& slot) {
  if (slot.crowdIndex >= 0 && crowd_) {
    crowd_->removeAgent(slot.crowdIndex);
    --placed_;
  }
  slot.crowdIndex = -1;
  slot.hasPath = false;
  slot.cornerCount = 0;
  slot.arrived = false;
  slot.status = NavMeshPathStatus::Invalid;
  slot.velocityOverride.reset();
}

// Searches a new path from the agent's crowd position to destination, replacing the slot's
// corridor only once polygons are found. On failure hasPath is false and the status Invalid, but
// wantsPath is left alone.
bool CrowdAgents::Plan(AgentSlot& slot) {
  slot.hasPath = false;
  slot.arrived = false;
  slot.status = NavMeshPathStatus::Invalid;
  if (slot.crowdIndex < 0) return false;
  const dtCrowdAgent* crowdAgent = crowd_->getAgent(slot.crowdIndex);
  std::optional<DetourMesh::Location> target = mesh_->Snap(slot.destination, kSnapHalfExtents);
  if (!target) return false;
  DetourMesh::Location from{crowdAgent->corridor.getFirstPoly(), Vec(crowdAgent->npos)};
  if (!from.ref) return false;
  DetourMesh::Corridor found = mesh_->FindCorridor(from, *target);
  if (found.polys.empty()) return false;
  // setCorridor takes a target and polygons but no start, so the reset sets the position first.
  slot.corridor.reset(from.ref, Raw(from.position));
  slot.corridor.setCorridor(Raw(found.end), found.polys.data(), static_cast<int>(found.polys.size()));
  slot.plannedTo = slot.destination;
  slot.hasPath = true;
  slot.status = found.complete ? NavMeshPathStatus::Complete : NavMeshPathStatus::Partial;
  FindCorners(slot);
  return true;
}

void CrowdAgents::FindCorners(AgentSlot& slot) const {
  slot.cornerCount = 0;
  if (!slot.hasPath) return;
  dtPolyRef polys[AgentSlot::kCorners];
  slot.cornerCount = slot.corridor.findCorners(slot.corners, slot.cornerFlags, polys, AgentSlot::kCorners,
                                               &mesh_->Query(), &mesh_->Filter());
  slot.cornersFrom = slot.corridor.getFirstPoly();
  slot.cornerAge = 0;
}

void CrowdAgents::RefreshCorners(AgentSlot& slot) const {
  // The corners ahead are fixed points of the mesh while the agent goes straight for the next one
  // within one polygon; finding them walks the whole path, so it is done only when needed.
  constexpr int kMostMoves = 8;
  constexpr float kNearCorner = 1.0f;
  const glm::vec3 position = Vec(slot.corridor.getPos());
  const bool nearCorner = slot.cornerCount > 0 && glm::length(Vec(slot.corners) - position) < kNearCorner;
  // cornerAge is counted last: a move that already needs a search skips the increment, and
  // FindCorners zeroes it. Seven plain moves keep the corners and the eighth finds them again.
  if (slot.corridor.getFirstPoly() != slot.cornersFrom || nearCorner || ++slot.cornerAge >= kMostMoves)
    FindCorners(slot);
}

// Returns false and keeps the current path if the target is not near the mesh. A stretched path
// leaves plannedTo where it was, so drift adds up: a target moving 0.3 per call is followed at
// 0.3, 0.6 and 0.9, and at 1.2 Plan searches again.
bool CrowdAgents::SetDestination(AgentSlot& slot, const glm::vec3& target) {
  if (slot.crowdIndex < 0) return false;
  std::optional<DetourMesh::Location> spot = mesh_->Snap(target, kSnapHalfExtents);
  if (!spot) return false;
  if (slot.hasPath && slot.wantsPath && glm::length(spot->position - slot.destination) < kSameDestination) return true;
  const bool stretch = slot.hasPath && slot.wantsPath && slot.status == NavMeshPathStatus::Complete &&
                       glm::length(spot->position - slot.plannedTo) < kStretchReach;
  slot.destination = spot->position;
  slot.wantsPath = true;
  if (stretch && MoveTarget(slot, spot->position, spot->ref)) return true;
  return Plan(slot);
}

// Shifts the path's end without a search. On false the corridor may already have been altered, so
// the caller has to replan, as SetDestination does.
bool CrowdAgents::MoveTarget(AgentSlot& slot, const glm::vec3& target, dtPolyRef ref) {
  if (!slot.corridor.moveTargetPosition(Raw(target), &mesh_->Query(), &mesh_->Filter())) return false;
  const glm::vec3 reached = Vec(slot.corridor.getTarget());
  if (slot.corridor.getLastPoly() != ref || std::abs(reached.x - target.x) > 1e-3f ||
      std::abs(reached.z - target.z) > 1e-3f)
    return false;  // a border is in the way: search again
  // The moved end keeps its old height; put it on the surface.
  std::vector<dtPolyRef> polys(slot.corridor.getPath(), slot.corridor.getPath() + slot.corridor.getPathCount());
  // polys is a copy because getPath points into the corridor that setCorridor overwrites.
  slot.corridor.setCorridor(Raw(target), polys.data(), static_cast<int>(polys.size()));
  slot.arrived = false;
  FindCorners(slot);
  return true;
}

void CrowdAgents::ResetPath(AgentSlot& slot) {
  slot.wantsPath = false;
  slot.hasPath = false;
  slot.cornerCount = 0;
  slot.arrived = false;
  slot.status = NavMeshPathStatus::Invalid;
  if (slot.crowdIndex >= 0) {
    const dtCrowdAgent* crowdAgent = crowd_->getAgent(slot.crowdIndex);
    slot.corridor.reset(crowdAgent->corridor.getFirstPoly(), crowdAgent->npos);
  }
}

bool CrowdAgents::Warp(AgentSlot& slot, const glm::vec3& position) { return Place(slot, position); }

// A velocity set since the last step is reported at once, before the crowd has seen it.
glm::vec3 CrowdAgents::Velocity(const AgentSlot& slot) const {
  if (slot.velocityOverride) return *slot.velocityOverride;
  if (slot.crowdIndex < 0) return glm::vec3(0.0f);
  return Vec(crowd_->getAgent(slot.crowdIndex)->vel);
}

void CrowdAgents::SetVelocity(AgentSlot& slot, const glm::vec3& velocity) {
  if (slot.crowdIndex < 0) return;
  slot.velocityOverride = velocity;
}

glm::vec3 CrowdAgents::DesiredVelocity(const AgentSlot& slot) const {
  if (slot.crowdIndex < 0) return glm::vec3(0.0f);
  return Vec(crowd_->getAgent(slot.crowdIndex)->nvel);
}

glm::vec3 CrowdAgents::MeshPosition(const AgentSlot& slot) const {
  if (slot.crowdIndex < 0) return slot.agent->GetTransform().Position() - glm::vec3(0.0f, slot.agent->baseOffset, 0.0f);
  return Vec(crowd_->getAgent(slot.crowdIndex)->npos);
}

std::vector<glm::vec3> CrowdAgents::Corners(AgentSlot& slot) const {
  std::vector<glm::vec3> corners;
  if (!slot.hasPath || slot.crowdIndex < 0) return corners;
  dtPathCorridor& corridor = slot.corridor;
  float verts[DetourMesh::kMaxCorners * 3];
  unsigned char flags[DetourMesh::kMaxCorners];
  dtPolyRef polys[DetourMesh::kMaxCorners];
  int count = corridor.findCorners(verts, flags, polys, DetourMesh::kMaxCorners, &mesh_->Query(), &mesh_->Filter());
  corners.reserve(static_cast<size_t>(count) + 1);
  corners.push_back(Vec(corridor.getPos()));
  for (int i = 0; i < count; ++i) corners.push_back(Vec(verts + 3 * i));
  return corners;
}

float CrowdAgents::RemainingDistance(AgentSlot& slot) const {
  if (!slot.hasPath || slot.crowdIndex < 0) return 0.0f;
  const glm::vec3 position = Vec(slot.corridor.getPos());
  if (slot.cornerCount == 0) return 0.0f;
  if (slot.cornerFlags[slot.cornerCount - 1] & DT_STRAIGHTPATH_END)
    return DistanceThrough(position, slot.corners, slot.cornerCount);
  // The end is further than the kept corners: walk the whole path.
  std::vector<glm::vec3> corners = Corners(slot);
  float distance = 0.0f;
  for (size_t i = 1; i < corners.size(); ++i) distance += glm::length(corners[i] - corners[i - 1]);
  // A path with more corners than one query returns: the rest is at least the straight way.
  if (corners.size() > static_cast<size_t>(DetourMesh::kMaxCorners))
    distance += glm::length(Vec(slot.corridor.getTarget()) - corners.back());
  return distance;
}

// Asks the mesh alone, leaving the slot's own corridor and destination as they are. An unplaced
// agent or a target away from the mesh gives an empty path.
NavMeshPath CrowdAgents::CalculatePath(const AgentSlot& slot, const glm::vec3& target) const {
  if (slot.crowdIndex < 0) return {};
  const dtCrowdAgent* crowdAgent = crowd_->getAgent(slot.crowdIndex);
  std::optional<DetourMesh::Location> to = mesh_->Snap(target, kSnapHalfExtents);
  if (!to) return {};
  return mesh_->Path({crowdAgent->corridor.getFirstPoly(), Vec(crowdAgent->npos)}, *to);
}

size_t CrowdAgents::OnMeshCount() const { return static_cast<size_t>(placed_); }

// Chooses the velocity to ask of the crowd, flat along the ground towards the next corner. Once
// arrived is set, the agent is not steered again until a new path, a stretched end or a placement
// clears it.
glm::vec3 CrowdAgents::Steer(AgentSlot& slot, const dtCrowdAgent& crowdAgent, float deltaTime) {
  const NavMeshAgent& agent = *slot.agent;
  if (!slot.hasPath || slot.arrived || agent.IsStopped()) return glm::vec3(0.0f);
  const glm::vec3 position = Vec(crowdAgent.npos);
  if (slot.cornerCount > 0 && Flat(Vec(slot.corners) - position) < 0.01f) FindCorners(slot);  // at the corner
  const int count = slot.cornerCount;
  if (count == 0) {
    slot.arrived = true;
    return glm::vec3(0.0f);
  }
  // Without the end in view, remaining covers just the kept corners, so it may decide neither
  // arrival nor braking.
  const bool seesEnd = (slot.cornerFlags[count - 1] & DT_STRAIGHTPATH_END) != 0;
  const float remaining = DistanceThrough(position, slot.corners, count, true);
  const float stopping = std::max(agent.stoppingDistance, 0.0f);
  if (seesEnd && remaining <= stopping + kArrivalTolerance) {
    slot.arrived = true;
    return glm::vec3(0.0f);
  }
  glm::vec3 direction = Vec(slot.corners) - position;
  direction.y = 0.0f;
  float length = glm::length(direction);
  if (length < 1e-4f) return glm::vec3(0.0f);
  direction /= length;
  float speed = std::max(agent.speed, 0.0f);
  if (seesEnd && agent.autoBraking) {
    // Brake at the agent's acceleration so that it comes to rest at the stopping distance.
    const float left = std::max(remaining - stopping, 0.0f);
    // The root is the speed from which the agent can still stop: acceleration 8 with 1 unit left
    // gives 4. The last term keeps one step from overshooting: with acceleration 50, 0.01 left and
    // a step of 0.02, the root gives 1 but the cap 0.5.
    speed = std::min({speed, std::sqrt(2.0f * std::max(agent.acceleration, 0.0f) * left), left / deltaTime});
  }
  return direction * speed;
}

void CrowdAgents::WriteBack(AgentSlot& slot, const dtCrowdAgent& crowdAgent, float deltaTime) {
  NavMeshAgent& agent = *slot.agent;
  const glm::vec3 position = Vec(crowdAgent.npos);
  if (position == slot.meshPosition) return;  // did not move
  slot.meshPosition = position;
  Transform& transform = agent.GetTransform();
  if (slot.hasPath) {
    // Moves the corridor's start along, so that polygons already passed drop out and the corners
    // are seen from the new place.
    slot.corridor.movePosition(crowdAgent.npos, &mesh_->Query(), &mesh_->Filter());
    RefreshCorners(slot);
  }
  transform.SetPosition(position + glm::vec3(0.0f, agent.baseOffset, 0.0f));
  if (agent.updateRotation) {
    glm::vec3 flat(crowdAgent.vel[0], 0.0f, crowdAgent.vel[2]);
    if (glm::dot(flat, flat) > 1e-4f) {
      float current = Yaw(transform.Rotation());
      float wanted = std::atan2(flat.x, flat.z);
      // Brings the turn into -pi to pi, so that the agent turns the short way: from -170 to 170
      // degrees is -20, not 340. At 120 degrees per second and a step of 0.02, the clamp leaves
      // -2.4.
      float turn = std::remainder(wanted - current, 2.0f * glm::pi<float>());
      float most = glm::radians(std::max(agent.angularSpeed, 0.0f)) * deltaTime;
      turn = std::clamp(turn, -most, most);
      transform.SetRotation(glm::angleAxis(current + turn, glm::vec3(0.0f, 1.0f, 0.0f)));
    }
  }
  slot.written = transform.Position();
  slot.hasWritten = true;
  MoveBody(slot);
}

void CrowdAgents::Update(float deltaTime) {
  // Written so that NaN also counts as no step; Steer divides by deltaTime and needs it above
  // zero. Overrides are dropped so that they do not act in a later frame.
  if (!crowd_ || !(deltaTime > 0.0f)) {
    for (auto& slot : slots_) slot->velocityOverride.reset();
    return;
  }
  bool anyMotion = false;
  for (auto& owned : slots_) {
    AgentSlot& slot = *owned;
    if (slot.crowdIndex < 0) continue;
    NavMeshAgent& agent = *slot.agent;
    // Moved by code since our last move: a teleport.
    glm::vec3 now = agent.GetTransform().Position();
    if (slot.hasWritten && now != slot.written) {
      if (!Place(slot, now - glm::vec3(0.0f, agent.baseOffset, 0.0f))) {
        MoveBody(slot);
        continue;
      }
    }
    dtCrowdAgent* crowdAgent = crowd_->getEditableAgent(slot.crowdIndex);
    glm::vec3 desired = Steer(slot, *crowdAgent, deltaTime);
    if (slot.velocityOverride) {
      // The override replaces the current velocity for this step. With a path and no stop, Steer's
      // velocity stays the goal; otherwise the override is the goal as well, so the crowd does not
      // brake it in the same step.
      dtVcopy(crowdAgent->vel, Raw(*slot.velocityOverride));
      if (!slot.hasPath || agent.IsStopped()) desired = *slot.velocityOverride;
      slot.velocityOverride.reset();
    }
    // Avoidance only where there is someone to avoid (neighbours as of the last step): walls are
    // already kept out by the mesh and the corridor.
    const bool moving = glm::dot(desired, desired) > 0.0f;
    const unsigned char flags = moving && crowdAgent->nneis > 0 ? DT_CROWD_OBSTACLE_AVOIDANCE : 0;
    dtCrowdAgentParams params = ParamsFor(agent, flags);
    if (!SameParams(params, slot.params)) {
      slot.params = params;
      crowd_->updateAgentParameters(slot.crowdIndex, &slot.params);
    }
    // Under a requested velocity the crowd does no path planning of its own; the route comes from
    // the slot's corridor.
    crowd_->requestMoveVelocity(slot.crowdIndex, Raw(desired));
    // A remaining velocity counts as motion, so an agent told to stop is stepped until it has come
    // to rest.
    anyMotion = anyMotion || moving || dtVlenSqr(crowdAgent->vel) > 0.0f;
  }
  // A crowd where nobody moves or wants to stays as it is.
  if (!anyMotion) return;
  crowd_->update(deltaTime, nullptr);
  for (auto& owned : slots_) {
    AgentSlot& slot = *owned;
    if (slot.crowdIndex < 0) continue;
    WriteBack(slot, *crowd_->getAgent(slot.crowdIndex), deltaTime);
  }
}

}  // namespace host
