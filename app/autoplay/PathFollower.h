#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "host/navigation/NavMeshPath.h"

namespace app::autoplay {

class PlayerNavMesh;

// Walks a path of corners with the move keys: it faces the next corner and holds "forward" while the
// view points near enough along the way, sprinting on long straight stretches. A corner counts as
// passed when the body is close to it, or when the mesh lets the body walk straight on to the one
// after (so the body does not cling to every bend).
class PathFollower {
 public:
  // How far from a corner the body may be to count as there, in metres.
  static constexpr float kCornerRadius = 0.3f;

  struct Step {
    bool walk = false;
    bool sprint = false;
    float yaw = 0.0f;         // the way to face
    bool arrived = false;     // at the last corner
    glm::vec3 towards{0.0f};  // the corner being walked to
  };

  void Start(host::NavMeshPath path);
  void Clear() {
    corners_.clear();
    next_ = 0;
  }
  glm::vec3 Destination() const { return corners_.empty() ? glm::vec3(0.0f) : corners_.back(); }

  // This frame's walking, for a body at `position` whose view has yaw `viewYaw`.
  Step Advance(const glm::vec3& position, float viewYaw, const PlayerNavMesh& mesh);
  // Length of the way left, from `position` through the remaining corners.
  float Remaining(const glm::vec3& position) const;

 private:
  std::vector<glm::vec3> corners_;
  size_t next_ = 0;
};

}  // namespace app::autoplay
