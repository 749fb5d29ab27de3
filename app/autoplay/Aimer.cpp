/*
 * Converts an angle error into whole mouse pixels and learns from the result how far a pixel turns
 * the view. The order within a frame matters: Observe divides the turn since the last view by the
 * motion last sent, then MotionTowards uses that gain and stores its motion for the next Observe.
 * Observe clears the stored motion, so a frame in which no motion was asked for teaches nothing.
 */
#include "app/autoplay/Aimer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "host/Transform.h"

namespace app::autoplay {

namespace {

constexpr float kLargestGain = 20.0f;  // degrees a pixel could ever turn
constexpr float kSmallestGain = 0.002f;
constexpr int kLargestMinimum = 64;

}  // namespace

View View::Of(const host::Transform& camera) {
  View view;
  view.position = camera.Position();
  const glm::vec2 angles = AnglesTowards(glm::vec3(0.0f), camera.Forward());
  view.yaw = angles.x;
  view.pitch = angles.y;
  return view;
}

glm::vec3 View::Forward() const {
  const float yaw = glm::radians(this->yaw);
  const float pitch = glm::radians(this->pitch);
  return {std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
}

glm::vec2 AnglesTowards(const glm::vec3& from, const glm::vec3& to) {
  const glm::vec3 d = to - from;
  const float flat = std::sqrt(d.x * d.x + d.z * d.z);
  const float yaw = flat > 1e-6f ? glm::degrees(std::atan2(d.x, d.z)) : 0.0f;
  const float pitch = glm::degrees(std::atan2(-d.y, flat));
  return {yaw, pitch};
}

float YawDifference(float a, float b) {
  // The remainder lies between -360 and 360, so one correction is enough: 350 and 10 give 340,
  // then -20.
  float d = std::fmod(a - b, 360.0f);
  if (d <= -180.0f) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d;
}

void Aimer::Observe(const View& view, bool viewFree) {
  if (haveLast_ && viewFree) {
    const float turned[2] = {YawDifference(view.yaw, lastView_.yaw), view.pitch - lastView_.pitch};
    float* gains[2] = {&gain_.x, &gain_.y};
    for (int axis = 0; axis < 2; ++axis) {
      const float sent = axis == 0 ? lastMotion_.x : lastMotion_.y;
      if (sent == 0.0f) continue;
      // Pitch stops at its limit: a motion that pushes against it says nothing about the gain.
      const bool pitchAtLimit = axis == 1 && std::abs(view.pitch) > 80.0f;
      if (std::abs(turned[axis]) < 1e-4f) {
        // Two motions without an answer double the smallest step of that axis, up to 64 pixels; it
        // never shrinks again.
        if (!pitchAtLimit && ++unanswered_[axis] >= 2 && minimumPixels_[axis] < kLargestMinimum) {
          minimumPixels_[axis] *= 2;
          unanswered_[axis] = 0;
        }
        continue;
      }
      unanswered_[axis] = 0;
      const float gain = turned[axis] / sent;
      if (!pitchAtLimit && std::abs(gain) > kSmallestGain && std::abs(gain) < kLargestGain) *gains[axis] = gain;
    }
  }
  lastView_ = view;
  haveLast_ = true;
  lastMotion_ = glm::vec2(0.0f);
}

float Aimer::AxisPixels(float error, float gain, int minimum) const {
  // With a gain of 0.24 the limit is 50 pixels, so an error of 90 degrees asks for 375 and sends
  // 50. Observe rejects tiny gains, which keeps this division away from zero.
  const float limit = kMaxTurnPerFrame / std::abs(gain);
  float pixels = std::clamp(error / gain, -limit, limit);
  // Less than half a pixel's turn away: close enough.
  if (std::abs(pixels) < 0.5f) return 0.0f;
  pixels = std::round(pixels);
  if (std::abs(pixels) < static_cast<float>(minimum)) pixels = std::copysign(static_cast<float>(minimum), pixels);
  return pixels;
}

glm::vec2 Aimer::MotionTowards(const View& view, float yaw, float pitch) {
  const glm::vec2 motion(AxisPixels(YawDifference(yaw, view.yaw), gain_.x, minimumPixels_[0]),
                         AxisPixels(pitch - view.pitch, gain_.y, minimumPixels_[1]));
  lastMotion_ = motion;
  return motion;
}

}  // namespace app::autoplay
