#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace host {
class Transform;
}

namespace app::autoplay {

// Where the player looks: the camera's position and its direction as yaw (degrees clockwise from
// north, seen from above) and pitch (degrees, positive down).
struct View {
  glm::vec3 position{0.0f};
  float yaw = 0.0f;
  float pitch = 0.0f;

  static View Of(const host::Transform& camera);
  glm::vec3 Forward() const;
};

// The yaw and pitch that look from `from` at `to`.
glm::vec2 AnglesTowards(const glm::vec3& from, const glm::vec3& to);
// The difference a - b of two yaws, in (-180, 180].
float YawDifference(float a, float b);

// Turns the view with mouse motion, as a player does: it sends the pixels that should turn the view
// onto the wanted angles, and learns how many degrees a pixel turns from what the view did with the
// motion of the frame before (so it needs no knowledge of the look sensitivity). Motion the view
// ignores (too small for the look input's dead zone) makes it send larger steps.
class Aimer {
 public:
  // Turns by at most this many degrees a frame on each axis (a quick flick of the wrist).
  static constexpr float kMaxTurnPerFrame = 12.0f;

  // Looks at what last frame's motion did. `viewFree` tells whether the view could turn (it cannot
  // during a transition screen or while a note is open), so that only real answers are learnt from.
  void Observe(const View& view, bool viewFree);
  // Mouse motion, in whole pixels, that turns `view` towards `yaw` and `pitch`.
  glm::vec2 MotionTowards(const View& view, float yaw, float pitch);
  // What one pixel of motion turns, in degrees (x: yaw, y: pitch; negative: motion up looks up).
  glm::vec2 DegreesPerPixel() const { return gain_; }

 private:
  float AxisPixels(float error, float gain, int minimum) const;

  glm::vec2 gain_{0.24f, -0.24f};
  int minimumPixels_[2] = {1, 1};
  int unanswered_[2] = {0, 0};
  glm::vec2 lastMotion_{0.0f};
  View lastView_;
  bool haveLast_ = false;
};

}  // namespace app::autoplay
