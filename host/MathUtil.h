#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace host {

// Rotation for Euler angles in degrees: q = yaw(y) * pitch(x) * roll(z). Axes x right, y up,
// z forward; a positive pitch looks down, a positive yaw turns +z towards +x.
glm::quat EulerToQuat(const glm::vec3& degrees);

// Euler angles in degrees (x pitch, y yaw, z roll) of a rotation, each in [0, 360); the inverse of
// EulerToQuat up to equivalent angles. Looking straight up or down puts all the turn into yaw.
glm::vec3 QuatToEuler(const glm::quat& rotation);

// Spherical interpolation of two vectors by t clamped to [0, 1]: the direction turns from a's towards
// b's by the fraction t of the angle between them and the length is the linear blend of the lengths.
// When either vector has no length the result is the linear blend.
glm::vec3 SlerpVector(const glm::vec3& a, const glm::vec3& b, float t);

}  // namespace host
