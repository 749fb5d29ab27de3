#include "host/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <glm/mat3x3.hpp>

namespace host {

namespace {

float Wrap360(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
  const glm::vec3 radians = glm::radians(degrees);
  // Turns about the vertical alone are the common case (look, spin, wander).
  if (radians.x == 0.0f && radians.z == 0.0f) return glm::angleAxis(radians.y, glm::vec3(0.0f, 1.0f, 0.0f));
  const glm::quat yaw = glm::angleAxis(radians.y, glm::vec3(0.0f, 1.0f, 0.0f));
  const glm::quat pitch = glm::angleAxis(radians.x, glm::vec3(1.0f, 0.0f, 0.0f));
  const glm::quat roll = glm::angleAxis(radians.z, glm::vec3(0.0f, 0.0f, 1.0f));
  return yaw * pitch * roll;
}

glm::vec3 QuatToEuler(const glm::quat& rotation) {
  // R = Ry * Rx * Rz: row 1, column 2 is -sin(pitch); glm matrices are indexed [column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  const float sinPitch = std::clamp(-m[2][1], -1.0f, 1.0f);
  float pitch = std::asin(sinPitch);
  float yaw;
  float roll;
  if (std::abs(sinPitch) < 0.99999f) {
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    // Straight up or down: yaw and roll turn about the same axis; keep it all in yaw.
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0.0f;
  }
  return {Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll))};
}

glm::vec3 SlerpVector(const glm::vec3& a, const glm::vec3& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float lengthA = glm::length(a), lengthB = glm::length(b);
  if (lengthA < 1e-6f || lengthB < 1e-6f) return a + (b - a) * t;
  const glm::vec3 from = a / lengthA, to = b / lengthB;
  const float cosine = std::clamp(glm::dot(from, to), -1.0f, 1.0f);
  const float angle = std::acos(cosine);
  const float length = lengthA + (lengthB - lengthA) * t;
  if (angle < 1e-5f) return glm::normalize(from + (to - from) * t) * length;
  // Opposite directions: turn about any axis at right angles to a.
  glm::vec3 axis = glm::cross(from, to);
  if (glm::length(axis) < 1e-6f)
    axis = glm::cross(from, std::abs(from.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
  const glm::vec3 direction = glm::angleAxis(angle * t, glm::normalize(axis)) * from;
  return direction * length;
}

}  // namespace host
