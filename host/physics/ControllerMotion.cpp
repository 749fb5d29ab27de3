#include "host/physics/ControllerMotion.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace host {

namespace {

constexpr float kBackoff = 0.001f;     // stop this short of a hit
constexpr float kGroundProbe = 0.02f;  // how far below counts as touching ground
constexpr int kIterations = 4;         // slides per pass
constexpr float kSlopeTolerance = 1e-3f;

glm::vec3 Horizontal(const glm::vec3& v) { return glm::vec3(v.x, 0.0f, v.z); }

float HorizontalDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(Horizontal(b - a)); }

}  // namespace

ControllerMotion::ControllerMotion(const CollisionScene& scene, CollisionScene::Skip skip, const Settings& settings)
    : scene_(scene), skip_(std::move(skip)), settings_(settings), sweepRadius_(settings.radius + settings.skin) {}

std::optional<SweepHit> ControllerMotion::Sweep(const glm::vec3& from, const glm::vec3& motion) const {
  return scene_.SweepCapsule(from, from + motion, sweepRadius_, settings_.halfSegment, skip_);
}

bool ControllerMotion::Walkable(const SweepHit& hit, const glm::vec3& center) const {
  if (hit.normal.y >= settings_.slopeCos - kSlopeTolerance) return true;
  if (hit.normal.y <= 0.0f) return false;
  // A slanted contact can be the rim of a flat top: look at the face just beyond the contact, away
  // from the capsule's axis.
  glm::vec3 away = Horizontal(hit.point - center);
  const float length = glm::length(away);
  if (length < 1e-4f) return false;
  away /= length;
  const glm::vec3 origin = hit.point + away * 0.02f + glm::vec3(0.0f, 0.05f, 0.0f);
  auto below = scene_.Raycast(origin, glm::vec3(0.0f, -1.0f, 0.0f), 0.1f, LayerMask::All(), false, &skip_);
  return below && below->normal.y >= settings_.slopeCos - kSlopeTolerance;
}

ControllerMotion::Pass ControllerMotion::Slide(const glm::vec3& from, const glm::vec3& motion, Mode mode) const {
  Pass pass;
  pass.end = from;
  glm::vec3 remaining = motion;
  for (int i = 0; i < kIterations; ++i) {
    const float length = glm::length(remaining);
    if (length < 1e-6f) break;
    std::optional<SweepHit> hit = Sweep(pass.end, remaining);
    if (!hit) {
      pass.end += remaining;
      break;
    }
    pass.hit = true;
    pass.contact = hit->point;
    const glm::vec3 direction = remaining / length;
    const float travel = std::max(0.0f, hit->fraction * length - kBackoff);
    pass.end += direction * travel;
    const glm::vec3 leftover = direction * (length - travel);
    const glm::vec3 n = hit->normal;
    if (mode == Mode::Up) break;
    if (mode == Mode::StepDown) {
      pass.landed = Walkable(*hit, pass.end);
      break;
    }
    if (mode == Mode::Down) {
      if (Walkable(*hit, pass.end)) {
        pass.landed = true;
        break;
      }
      remaining = leftover - glm::dot(leftover, n) * n;  // slide down what is too steep to stand on
      remaining.y = std::min(remaining.y, 0.0f);
    } else if (mode == Mode::Side && n.y >= settings_.slopeCos - kSlopeTolerance) {
      remaining = leftover - glm::dot(leftover, n) * n;  // up a walkable ramp
    } else {
      // Walls and steep slopes: slide along them without rising.
      glm::vec3 across = Horizontal(n);
      const float size = glm::length(across);
      if (size < 1e-4f) break;
      across /= size;
      remaining = leftover - glm::dot(leftover, across) * across;
      remaining.y = 0.0f;
    }
    if (glm::dot(remaining, motion) <= 0.0f) break;  // never back against the wanted move
  }
  return pass;
}

glm::vec3 ControllerMotion::Depenetrate(glm::vec3 center) const {
  for (int i = 0; i < kIterations; ++i) {
    const glm::vec3 push = scene_.DeepestPush(center, sweepRadius_, settings_.halfSegment, 1e-4f, skip_);
    const float depth = glm::length(push);
    if (depth <= 0.0f) break;
    center += push * ((depth + kBackoff) / depth);
  }
  return center;
}

ControllerMotion::Result ControllerMotion::Move(glm::vec3 center, const glm::vec3& offset) const {
  Result result;
  if (settings_.depenetrate) center = Depenetrate(center);
  const glm::vec3 side = Horizontal(offset);
  if (offset.y > 0.0f) {
    const Pass up = Slide(center, glm::vec3(0.0f, offset.y, 0.0f), Mode::Up);
    center = up.end;
    if (up.hit) result.flags |= CollisionFlags::Above;
  }
  if (glm::length(side) > 1e-7f) {
    const Pass plain = Slide(center, side, Mode::Side);
    glm::vec3 chosen = plain.end;
    bool sideHit = plain.hit;
    // Only a move that lost some of its way (not one gliding up a gentle rise) tries a step.
    const bool held = HorizontalDistance(center, plain.end) < 0.95f * glm::length(side);
    if (plain.hit && held && settings_.stepOffset > 0.0f && settings_.grounded) {
      // Try again from higher up; keep it only if it lands on walkable ground (or nothing) and gets further.
      const Pass up = Slide(center, glm::vec3(0.0f, settings_.stepOffset, 0.0f), Mode::Up);
      const float climbed = up.end.y - center.y;
      if (climbed > kBackoff) {
        const Pass across = Slide(up.end, side, Mode::StepSide);
        const Pass down = Slide(across.end, glm::vec3(0.0f, -(climbed + kBackoff), 0.0f), Mode::StepDown);
        // The ground stepped onto may be no higher than the step offset above the ground left.
        const float footBefore = center.y - settings_.halfSegment - sweepRadius_;
        const bool lowEnough = !down.hit || down.contact.y - footBefore <= settings_.stepOffset + 1e-3f;
        if ((down.landed || !down.hit) && lowEnough &&
            HorizontalDistance(center, down.end) > HorizontalDistance(center, plain.end) + 1e-4f) {
          chosen = down.end;
          sideHit = across.hit;
          if (down.hit) result.flags |= CollisionFlags::Below;
        }
      }
    }
    center = chosen;
    if (sideHit) result.flags |= CollisionFlags::Sides;
  }
  bool landed = false;
  if (offset.y < 0.0f) {
    const Pass down = Slide(center, glm::vec3(0.0f, offset.y, 0.0f), Mode::Down);
    center = down.end;
    landed = down.landed;
    if (down.hit) result.flags |= CollisionFlags::Below;
  }
  result.center = center;
  result.grounded = landed || Sweep(center, glm::vec3(0.0f, -kGroundProbe, 0.0f)).has_value();
  return result;
}

}  // namespace host
