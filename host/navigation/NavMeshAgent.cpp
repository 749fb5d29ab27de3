/*
 * Ties an agent component to the crowd that moves it. Enabling looks up the navigation service and
 * obtains a slot, and disabling gives it back; in between, calls are forwarded to the service's
 * CrowdAgents with that slot or read from it directly. Without a slot, queries return neutral
 * values and commands do nothing, so callers need not check whether the agent is enabled. The end
 * of the file registers the component's fields, properties and methods by name.
 */
#include "host/navigation/NavMeshAgent.h"

#include "host/Engine.h"
#include "host/navigation/CrowdAgents.h"
#include "host/navigation/NavigationService.h"
#include "host/registry/TypeBuilder.h"

namespace host {

// The slot and service pointers stay null in the copy: sharing them would let two agents remove
// the same slot. The copy gets its own slot when it is enabled. The destination is not copied
// either, but the stopped flag is.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Component(other),
      speed(other.speed),
      acceleration(other.acceleration),
      angularSpeed(other.angularSpeed),
      stoppingDistance(other.stoppingDistance),
      autoBraking(other.autoBraking),
      updateRotation(other.updateRotation),
      radius(other.radius),
      height(other.height),
      baseOffset(other.baseOffset),
      isStopped_(other.isStopped_) {}

void NavMeshAgent::OnEnable() {
  service_ = GetEngine().FindService<NavigationService>();
  // `slot_` is still null while Add runs, so until it returns this agent reports that it is off
  // the mesh.
  if (service_) slot_ = &service_->Agents().Add(*this);
}

// Remove frees the slot, so the pointer must be cleared after it. That also makes a second call
// harmless, as when OnDestroy follows a disable.
void NavMeshAgent::OnDisable() {
  if (service_ && slot_) service_->Agents().Remove(*slot_);
  slot_ = nullptr;
  service_ = nullptr;
}

void NavMeshAgent::OnDestroy() { OnDisable(); }

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
  // A slot exists only while `service_` is set, so testing the slot covers both pointers here and
  // in the methods below.
  if (!slot_ || !service_->Agents().SetDestination(*slot_, target)) return false;
  // Stores the point on the mesh rather than the raw `target`. Being a member of the component, it
  // can still be read after the slot is gone, and a failed call leaves it unchanged.
  destination_ = slot_->destination;
  return true;
}

glm::vec3 NavMeshAgent::Destination() const { return destination_; }

glm::vec3 NavMeshAgent::Velocity() const { return slot_ ? service_->Agents().Velocity(*slot_) : glm::vec3(0.0f); }

void NavMeshAgent::SetVelocity(const glm::vec3& velocity) {
  if (slot_) service_->Agents().SetVelocity(*slot_, velocity);
}

glm::vec3 NavMeshAgent::DesiredVelocity() const {
  return slot_ ? service_->Agents().DesiredVelocity(*slot_) : glm::vec3(0.0f);
}

float NavMeshAgent::RemainingDistance() const { return slot_ ? service_->Agents().RemainingDistance(*slot_) : 0.0f; }

bool NavMeshAgent::HasPath() const { return slot_ && slot_->hasPath; }

void NavMeshAgent::ResetPath() {
  if (slot_) service_->Agents().ResetPath(*slot_);
}

bool NavMeshAgent::Warp(const glm::vec3& position) { return slot_ && service_->Agents().Warp(*slot_, position); }

// Having a slot is not enough: an enabled agent that could not be placed keeps one with a
// crowdIndex of -1.
bool NavMeshAgent::IsOnNavMesh() const { return slot_ && slot_->crowdIndex >= 0; }

NavMeshPathStatus NavMeshAgent::PathStatus() const { return slot_ ? slot_->status : NavMeshPathStatus::Invalid; }

NavMeshPath NavMeshAgent::Path() const {
  NavMeshPath path;
  if (!slot_ || !slot_->hasPath) return path;
  path.status = slot_->status;
  path.corners = service_->Agents().Corners(*slot_);
  return path;
}

NavMeshPath NavMeshAgent::CalculatePath(const glm::vec3& target) const {
  return slot_ ? service_->Agents().CalculatePath(*slot_, target) : NavMeshPath{};
}

}  // namespace host

HOST_REGISTER_NAMED(host::NavMeshAgent, "NavMeshAgent") {
  type.Base<host::Component>()
      .Field("speed", &host::NavMeshAgent::speed)
      .Field("acceleration", &host::NavMeshAgent::acceleration)
      .Field("angularSpeed", &host::NavMeshAgent::angularSpeed)
      .Field("stoppingDistance", &host::NavMeshAgent::stoppingDistance)
      .Field("autoBraking", &host::NavMeshAgent::autoBraking)
      .Field("updateRotation", &host::NavMeshAgent::updateRotation)
      .Field("radius", &host::NavMeshAgent::radius)
      .Field("height", &host::NavMeshAgent::height)
      .Field("baseOffset", &host::NavMeshAgent::baseOffset)
      .Property("destination", &host::NavMeshAgent::Destination)
      .Property("isStopped", &host::NavMeshAgent::IsStopped, &host::NavMeshAgent::SetStopped)
      .Property("velocity", &host::NavMeshAgent::Velocity, &host::NavMeshAgent::SetVelocity)
      .Property("desiredVelocity", &host::NavMeshAgent::DesiredVelocity)
      .Property("remainingDistance", &host::NavMeshAgent::RemainingDistance)
      .Property("pathPending", &host::NavMeshAgent::PathPending)
      .Property("hasPath", &host::NavMeshAgent::HasPath)
      .Property("isOnNavMesh", &host::NavMeshAgent::IsOnNavMesh)
      .Property("pathStatus", &host::NavMeshAgent::PathStatus)
      .Method("SetDestination", &host::NavMeshAgent::SetDestination)
      .Method("ResetPath", &host::NavMeshAgent::ResetPath)
      .Method("Warp", &host::NavMeshAgent::Warp);
}
