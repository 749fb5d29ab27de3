/*
 * Poses a body transform from animator parameters by adding a walk hop, a lunge and a death tilt
 * to a stored rest pose. Target finds the body and captures that rest pose, and OnLateUpdate takes
 * the triggers, advances the timers and writes the sum. The pose is rebuilt from rest on each
 * write, so offsets never pile up from frame to frame.
 */
#include "host/animation/ProceduralPose.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "host/Engine.h"
#include "host/MathUtil.h"
#include "host/Transform.h"
#include "host/animation/Animator.h"
#include "host/registry/TypeBuilder.h"

namespace host {

namespace {

// Turns negative, infinite and NaN settings into 0, which the callers treat as "instant" or "no
// motion".
float Positive(float value) { return std::isfinite(value) && value > 0.0f ? value : 0.0f; }

}  // namespace

// Timers, weights and the dead flag keep their defaults. The rest pose is taken over only if the
// source had captured one; otherwise a body copied in mid-hop would take that hop as its rest.
ProceduralPose::ProceduralPose(const ProceduralPose& other)
    : Component(other),
      body(other.body),
      movingBool(other.movingBool),
      attackTrigger(other.attackTrigger),
      deadTrigger(other.deadTrigger),
      bobHeight(other.bobHeight),
      stepRate(other.stepRate),
      swayAngle(other.swayAngle),
      blendTime(other.blendTime),
      lungeDistance(other.lungeDistance),
      lungeAngle(other.lungeAngle),
      attackDuration(other.attackDuration),
      deathAngle(other.deathAngle),
      deathDuration(other.deathDuration),
      walkSpeed(other.walkSpeed),
      restPosition_(other.restPosition_),
      restRotation_(other.restRotation_),
      restCopied_(other.rested_ != nullptr) {}

Transform* ProceduralPose::Target() {
  Transform* target = body.Get();
  if (!target) {
    Transform& own = GetTransform();
    target = own.Find("Body");
    if (!target) target = own.GetChild(0);
    // Remembering the result in body skips the search on later frames.
    if (target) body = target;
  }
  if (!target) {
    if (!warnedNoBody_)
      GetEngine().LogWarning("ProceduralPose on '" + GetOwner().name + "': no body to pose (no child)");
    warnedNoBody_ = true;
    return nullptr;
  }
  // A newly assigned body has its current pose captured as rest, except that the first body of a
  // copy uses the rest pose that came with it.
  if (target != rested_) {
    rested_ = target;
    atRest_ = false;
    if (!restCopied_) {
      restPosition_ = target->localPosition;
      restRotation_ = target->localRotation;
    }
    restCopied_ = false;
  }
  return target;
}

// Captures the rest pose before anything is posed; if no body exists yet, OnLateUpdate tries
// again.
void ProceduralPose::OnStart() { Target(); }

void ProceduralPose::OnLateUpdate() {
  Animator* animator = GetComponent<Animator>();
  Transform* target = Target();
  if (!animator || !target) return;
  const float dt = Time().DeltaTime();
  const float pi = glm::pi<float>();

  // Death is handled before attack, so when both triggers are set in one frame no lunge starts.
  // HasParameter comes first because ConsumeTrigger would warn about an undeclared name.
  if (!deadTrigger.empty() && animator->HasParameter(deadTrigger, AnimatorParameterType::Trigger) &&
      animator->ConsumeTrigger(deadTrigger) && !dead_) {
    dead_ = true;
    deathTime_ = 0.0f;
    attackTime_ = -1.0f;
  }
  if (!dead_ && !attackTrigger.empty() && animator->HasParameter(attackTrigger, AnimatorParameterType::Trigger) &&
      animator->ConsumeTrigger(attackTrigger))
    attackTime_ = 0.0f;

  bool walking = false;
  if (walkSpeed > 0.0f) {
    const glm::vec3 position = GetTransform().Position();
    // With walkSpeed 2 and a 0.02 s frame, the object must move more than 0.04 units. The first
    // frame has no earlier position to compare and counts as still.
    walking = hasLastPosition_ && dt > 0.0f && glm::length(position - lastPosition_) > walkSpeed * dt;
    lastPosition_ = position;
    hasLastPosition_ = true;
  }
  const bool moving =
      !dead_ && (walking || (!movingBool.empty() && animator->HasParameter(movingBool, AnimatorParameterType::Bool) &&
                             animator->GetBool(movingBool)));
  const float blend = Positive(blendTime);
  // A blendTime of 0.2 with a 0.05 s frame gives steps of 0.25, so a full blend takes four frames;
  // a zero blendTime switches at once.
  const float step = blend > 0.0f ? dt / blend : 1.0f;
  moveWeight_ = std::clamp(moveWeight_ + (moving ? step : -step), 0.0f, 1.0f);
  if (moveWeight_ > 0.0f)
    phase_ += dt * Positive(stepRate);
  else
    phase_ = 0.0f;

  const bool resting = moveWeight_ == 0.0f && attackTime_ < 0.0f && !dead_;
  // The first resting frame still falls through and writes the exact rest pose; later ones leave
  // the transform alone.
  if (resting && atRest_) return;
  atRest_ = resting;

  glm::vec3 offset(0.0f);
  glm::vec3 euler(0.0f);  // pitch x, yaw y, roll z in degrees
  // One unit of phase is one step. At phase 0.5 the sine is 1 and at 1.5 it is -1: the absolute
  // value hops both times, while the sign rolls the body to opposite sides.
  const float stride = std::sin(pi * phase_);
  offset.y += bobHeight * std::abs(stride) * moveWeight_;
  euler.z += swayAngle * stride * moveWeight_;

  if (attackTime_ >= 0.0f) {
    const float duration = Positive(attackDuration);
    if (duration <= 0.0f || attackTime_ >= duration) {
      attackTime_ = -1.0f;
    } else {
      const float reach = std::sin(pi * attackTime_ / duration);
      offset.z += lungeDistance * reach;
      euler.x += lungeAngle * reach;
      attackTime_ += dt;
    }
  }

  if (dead_) {
    const float duration = Positive(deathDuration);
    deathTime_ += dt;
    const float t = duration > 0.0f ? std::min(deathTime_ / duration, 1.0f) : 1.0f;
    // Halfway through, t is 0.5 and the factor 0.75, so a 90 degree fall has already reached 67.5.
    euler.z += deathAngle * (1.0f - (1.0f - t) * (1.0f - t));  // eases out
  }

  target->localPosition = restPosition_ + offset;
  // Multiplying on the left applies the rest rotation first, so the tilt turns about the parent's
  // axes.
  target->localRotation = EulerToQuat(euler) * restRotation_;
}

}  // namespace host

HOST_REGISTER_NAMED(host::ProceduralPose, "ProceduralPose") {
  using host::ProceduralPose;
  type.Base<host::Component>()
      .Field("body", &ProceduralPose::body)
      .Field("movingBool", &ProceduralPose::movingBool)
      .Field("attackTrigger", &ProceduralPose::attackTrigger)
      .Field("deadTrigger", &ProceduralPose::deadTrigger)
      .Field("bobHeight", &ProceduralPose::bobHeight)
      .Field("stepRate", &ProceduralPose::stepRate)
      .Field("swayAngle", &ProceduralPose::swayAngle)
      .Field("blendTime", &ProceduralPose::blendTime)
      .Field("lungeDistance", &ProceduralPose::lungeDistance)
      .Field("lungeAngle", &ProceduralPose::lungeAngle)
      .Field("attackDuration", &ProceduralPose::attackDuration)
      .Field("deathAngle", &ProceduralPose::deathAngle)
      .Field("deathDuration", &ProceduralPose::deathDuration)
      .Field("walkSpeed", &ProceduralPose::walkSpeed)
      .Property("isDead", &ProceduralPose::IsDead)
      .ExecutionOrder(10000);
}
