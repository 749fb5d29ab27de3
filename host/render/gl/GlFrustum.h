#pragma once

#include <algorithm>
#include <array>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

#include "host/render/MeshData.h"

namespace host {

// The six planes of a view, pointing inwards (ax + by + cz + d >= 0 inside), normalised.
using FrustumPlanes = std::array<glm::vec4, 6>;

inline FrustumPlanes FrustumPlanesOf(const glm::mat4& viewProjection) {
  const glm::mat4 m = glm::transpose(viewProjection);  // rows of the matrix as columns
  FrustumPlanes planes{m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  for (glm::vec4& plane : planes) plane /= std::max(glm::length(glm::vec3(plane)), 1e-8f);
  return planes;
}

// False when the box lies wholly outside one of the planes (its corner furthest inwards is out).
inline bool BoxVisible(const FrustumPlanes& planes, const MeshBounds& box) {
  for (const glm::vec4& plane : planes) {
    const glm::vec3 inward(plane.x >= 0.0f ? box.max.x : box.min.x, plane.y >= 0.0f ? box.max.y : box.min.y,
                           plane.z >= 0.0f ? box.max.z : box.min.z);
    if (glm::dot(glm::vec3(plane), inward) + plane.w < 0.0f) return false;
  }
  return true;
}

// False when no point of the box, carried any distance along `travel` (the direction a light's rays
// go), comes inside the planes: the box can cast no shadow into that view.
inline bool ShadowReaches(const FrustumPlanes& planes, const MeshBounds& box, const glm::vec3& travel) {
  for (const glm::vec4& plane : planes) {
    const glm::vec3 inward(plane.x >= 0.0f ? box.max.x : box.min.x, plane.y >= 0.0f ? box.max.y : box.min.y,
                           plane.z >= 0.0f ? box.max.z : box.min.z);
    if (glm::dot(glm::vec3(plane), inward) + plane.w < 0.0f && glm::dot(glm::vec3(plane), travel) <= 0.0f) return false;
  }
  return true;
}

// Whether the box comes within `radius` of `centre`.
inline bool BoxTouchesSphere(const MeshBounds& box, const glm::vec3& centre, float radius) {
  const glm::vec3 nearest = glm::clamp(centre, box.min, box.max);
  return glm::dot(nearest - centre, nearest - centre) < radius * radius;
}

// False when the sphere lies wholly outside one of the planes.
inline bool SphereVisible(const FrustumPlanes& planes, const glm::vec3& centre, float radius) {
  for (const glm::vec4& plane : planes)
    if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
  return true;
}

}  // namespace host
