#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace host {

// A collider's shape placed in the world, scale already applied: what the physics world builds its
// collision object from and what rays and overlaps are tested against.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh };

  Kind kind = Kind::Box;
  glm::vec3 position{0.0f};                    // world centre; for a mesh the object's origin
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // world rotation
  glm::vec3 halfExtents{0.5f};                 // box
  float radius = 0.5f;                         // sphere, capsule
  float halfSegment = 0.0f;                    // capsule: half the distance between its end sphere centres
  int axis = 1;                                // capsule: local axis 0 x, 1 y, 2 z
  // Mesh: local vertices and three indices per triangle (owned by the collider, alive while it is);
  // world point = position + rotation * (meshScale * (vertex + meshOffset)).
  const std::vector<glm::vec3>* vertices = nullptr;
  const std::vector<int>* indices = nullptr;
  glm::vec3 meshScale{1.0f};
  glm::vec3 meshOffset{0.0f};

  // World end points of a capsule's segment (both the centre for a sphere).
  void Segment(glm::vec3& a, glm::vec3& b) const;
  // Same kind, pose and sizes (meshes: same vertex and index arrays).
  bool SameAs(const ColliderShape& other) const;
  // Whether only the pose differs from `other` (the sizes are the same).
  bool SameSizeAs(const ColliderShape& other) const;
};

}  // namespace host
