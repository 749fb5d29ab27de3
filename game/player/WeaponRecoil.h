#pragma once

#include <glm/vec3.hpp>

#include "host/Component.h"

// The kick of the held handgun: each shot adds to rotation and kick-back targets, which decay to
// rest while the applied values follow them (both by spherical interpolation of the vectors).
class WeaponRecoil : public host::Component, public host::Updates {
 public:
  // Euler angles (degrees) applied as the local rotation, and the ones they move to.
  glm::vec3 currentRotation{0.0f};
  glm::vec3 targetRotation{0.0f};
  // Pitch kick per shot, applied twice; half-widths of the random yaw and roll kicks.
  float recoilX = 2.0f;
  float recoilY = 1.0f;
  float RecoilZ = 1.0f;
  // Local position applied, and the one it moves to.
  glm::vec3 currentKickback{0.0f};
  glm::vec3 targetKickback{0.0f};
  // Per shot the kick-back target moves this far back along local z.
  float kickbackZ = 0.05f;
  // Rate at which the applied values follow their targets, and at which the targets return to rest.
  float snappiness = 6.0f;
  float returnAmount = 10.0f;

  // One kick.
  void Recoil();
  // Everything back to rest at once (the local position is left as it is).
  void ResetRecoil();
  glm::vec3 GetCurrentKickback() const { return currentKickback; }

  void OnUpdate() override;
};
