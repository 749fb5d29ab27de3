#pragma once

#include "host/physics/Collider.h"

namespace host {

// A sphere collider around `center`; its radius grows with the largest axis of its object's scale.
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  ColliderShape WorldShape() const override;
  std::string Problem() const override;
};

}  // namespace host
