/*
 * Moves the pigs and the runner with one collide-and-slide step a frame and tallies what came of
 * it. Each finds its controller and a service at start, and its updates do nothing while either is
 * missing. A pig alternates between resting and following path corners; the runner steers from its
 * position alone and probes the world after it has moved.
 */
#include "PeerComponents.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "host/Engine.h"
#include "host/GameTime.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/navigation/NavigationService.h"
#include "host/physics/CharacterController.h"
#include "host/physics/PhysicsWorld.h"
#include "host/registry/TypeBuilder.h"

namespace bench_support {

namespace {
constexpr float kGravity = 9.81f;
// A grounded walker still presses down a little each frame, so the controller keeps finding the
// ground under it.
constexpr float kGroundPress = 1.0f;

float Horizontal(const glm::vec3& v) { return std::hypot(v.x, v.z); }
}  // namespace

void PeerPig::OnStart() {
  random_ = host::Random(seed);
  body_ = GetOwner().GetComponent<host::CharacterController>();
  navigation_ = GetEngine().FindService<host::NavigationService>();
  Rest();
}

// An empty corner list is the resting state that OnUpdate looks for, so clearing it ends the walk.
void PeerPig::Rest() {
  corners_.clear();
  slowFor_ = 0.0f;
  restLeft_ = random_.Range(1.0f, 3.0f);
}

void PeerPig::PlanWalk() {
  const glm::vec3 here = GetTransform().Position();
  // Keeps the whole body inside the pen: with a half size of 10 and a radius of 0.35, a pig at x =
  // 9 that draws +3 aims for 9.65. The radius must not exceed the half size, or clamp gets
  // reversed bounds.
  const float limit = penHalfSize - body_->radius;
  const glm::vec3 target(std::clamp(here.x + random_.Range(-reach, reach), -limit, limit), here.y,
                         std::clamp(here.z + random_.Range(-reach, reach), -limit, limit));
  host::NavMeshPath path = navigation_->CalculatePath(here, target);
  // A failed plan costs another rest before a new target is drawn. Corner 0 is taken as the pig's
  // own place, so a walk needs two.
  if (path.status == host::NavMeshPathStatus::Invalid || path.corners.size() < 2) return Rest();
  corners_ = std::move(path.corners);
  corner_ = 1;
  ++paths;
}

void PeerPig::OnUpdate() {
  if (!body_ || !navigation_) return;
  const float delta = Time().DeltaTime();
  if (corners_.empty()) {
    restLeft_ -= delta;
    if (restLeft_ <= 0.0f) PlanWalk();
    return;
  }
  const glm::vec3 before = GetTransform().Position();
  glm::vec3 toCorner = corners_[corner_] - before;
  toCorner.y = 0.0f;
  const float distance = glm::length(toCorner);
  const float step = std::min(speed * delta, distance);
  glm::vec3 offset(0.0f, -kGroundPress * delta, 0.0f);
  if (distance > 1e-4f) offset += toCorner / distance * step;
  body_->Move(offset);
  const float slid = Horizontal(GetTransform().Position() - before);
  metres += slid;

  // Judged by the planned step, not the slide: 0.07 m away with a step of 0.025 m leaves 0.045 m,
  // so the next corner is taken.
  if (distance - step < 0.05f && ++corner_ == corners_.size()) return Rest();
  // A single frame at 0.1 m/s or more restarts the count, and so does a zero delta, which must not
  // reach the division.
  slowFor_ = delta > 0.0f && slid / delta < 0.1f ? slowFor_ + delta : 0.0f;
  if (slowFor_ >= 5.0f) {
    ++stuck;
    Rest();
  }
}

void PeerRunner::OnStart() {
  body_ = GetOwner().GetComponent<host::CharacterController>();
  physics_ = GetEngine().FindService<host::PhysicsWorld>();
  const glm::vec3 here = GetTransform().Position();
  lastAngle_ = std::atan2(here.z, here.x);
}

void PeerRunner::OnUpdate() {
  if (!body_ || !physics_) return;
  const float delta = Time().DeltaTime();
  const glm::vec3 here = GetTransform().Position();
  const float angle = std::atan2(here.z, here.x);
  // Counter-clockwise seen from above: the angle from +x towards +z grows. Steer back onto the
  // circle in proportion to the distance off it.
  const glm::vec3 outward = glm::normalize(glm::vec3(here.x, 0.0f, here.z));
  const glm::vec3 along(-outward.z, 0.0f, outward.x);
  const float off = Horizontal(here) - radius;
  // At 0.4 m outside the circle the inward pull is 0.2; beyond 1 m it stays at 0.5.
  const glm::vec3 heading = glm::normalize(along - outward * std::clamp(off * 0.5f, -0.5f, 0.5f));

  fallSpeed_ = body_->IsGrounded() ? kGroundPress : fallSpeed_ + kGravity * delta;
  body_->Move(heading * (speed * delta) + glm::vec3(0.0f, -fallSpeed_ * delta, 0.0f));
  GetTransform().FaceHorizontally(GetTransform().Position() + heading);

  // atan2 jumps from pi to -pi: going from 3.13 to -3.13 reads as -6.26, and adding 2 pi gives the
  // real turn of 0.023.
  float turned = angle - lastAngle_;
  if (turned > std::numbers::pi_v<float>) turned -= 2.0f * std::numbers::pi_v<float>;
  if (turned < -std::numbers::pi_v<float>) turned += 2.0f * std::numbers::pi_v<float>;
  turns += turned / (2.0 * std::numbers::pi);
  lastAngle_ = angle;

  // Without this mask the sphere at the feet could count the runner's own body as ground.
  const host::LayerMask others = ~host::LayerMask::Only(ownLayer);
  const glm::vec3 feet = GetTransform().Position();
  const glm::vec3 centre = feet + body_->center;
  ++frames;
  if (physics_->Raycast(feet + glm::vec3(0.0f, 1.6f, 0.0f), heading, 3.0f, others)) ++aheadHits;
  if (physics_->CheckSphere(feet, 0.4f, others)) ++feetHits;
  if (physics_->Raycast(centre, glm::vec3(0.0f, -1.0f, 0.0f), 1.5f, others)) ++downHits;
}

}  // namespace bench_support

using bench_support::FrameCounter;
using bench_support::PeerPig;
using bench_support::PeerRunner;
using bench_support::TriggerCounter;

HOST_REGISTER(PeerPig) { type.Base<host::Component>(); }
HOST_REGISTER(PeerRunner) { type.Base<host::Component>(); }
HOST_REGISTER(TriggerCounter) { type.Base<host::Component>(); }
HOST_REGISTER(FrameCounter) { type.Base<host::Component>(); }
