#pragma once

#include "host/Component.h"

// The held handgun lags behind the pointer's motion and settles back to rest; it stays at rest with
// the player's "reduced camera motion" (RunOptions::reducedMotion).
class WeaponSway : public host::Component, public host::Updates {
 public:
  // Rate at which the sway follows the pointer.
  float speed = 8.0f;
  // Degrees of sway per unit of the pointer axes ("Mouse X", "Mouse Y": a tenth of the pointer's
  // motion in pixels this frame).
  float sensitivityMultiplier = 1.0f;

  void OnUpdate() override;
};
