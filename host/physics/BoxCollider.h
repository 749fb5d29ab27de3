#pragma once

#include "host/physics/Collider.h"

namespace host {

// A box collider: `size` in local units around `center`, turned and scaled with its object.
class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};

  ColliderShape WorldShape() const override;
  std::string Problem() const override;
};

}  // namespace host
