#include "app/autoplay/PathFollower.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "app/autoplay/Aimer.h"
#include "app/autoplay/PlayerNavMesh.h"

namespace app::autoplay {

namespace {

// Facing within this many degrees of the way, the body walks; within the smaller angle it sprints.
constexpr float kWalkAngle = 40.0f;
constexpr float kSprintAngle = 12.0f;
// A stretch shorter than this is walked, not sprinted (the body would overshoot the corner).
constexpr float kSprintDistance = 3.0f;

float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

void PathFollower::Start(host::NavMeshPath path) {
  corners_ = std::move(path.corners);
  // The first corner is where the path starts, under the body.
  next_ = corners_.size() > 1 ? 1 : 0;
}

PathFollower::Step PathFollower::Advance(const glm::vec3& position, float viewYaw, const PlayerNavMesh& mesh) {
  Step step;
  while (next_ + 1 < corners_.size() &&
         (Flat(position, corners_[next_]) < kCornerRadius || mesh.StraightWay(position, corners_[next_ + 1])))
    ++next_;
  if (next_ >= corners_.size() || (next_ + 1 == corners_.size() && Flat(position, corners_[next_]) < kCornerRadius)) {
    next_ = corners_.size();
    step.arrived = true;
    return step;
  }
  const glm::vec3 corner = corners_[next_];
  step.towards = corner;
  step.yaw = AnglesTowards(position, corner).x;
  const float off = std::abs(YawDifference(step.yaw, viewYaw));
  step.walk = off < kWalkAngle;
  step.sprint = off < kSprintAngle && Flat(position, corner) > kSprintDistance;
  return step;
}

float PathFollower::Remaining(const glm::vec3& position) const {
  if (next_ >= corners_.size()) return 0.0f;
  float length = Flat(position, corners_[next_]);
  for (size_t i = next_ + 1; i < corners_.size(); ++i) length += Flat(corners_[i - 1], corners_[i]);
  return length;
}

}  // namespace app::autoplay
