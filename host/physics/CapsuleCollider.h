#pragma once

#include "host/physics/Collider.h"

namespace host {

// A capsule collider around `center`: `height` from end to end (at least twice the radius) along
// local axis `direction` (0 x, 1 y, 2 z). Scale along that axis stretches the height, the larger of
// the other two the radius.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  ColliderShape WorldShape() const override;
  std::string Problem() const override;
};

}  // namespace host
