/*
 * Recoil only moves the targets; OnUpdate does the visible work, first shrinking each target
 * towards zero and then pulling the current value after it. Shots fired before the targets have
 * decayed add up. The results overwrite the object's local rotation and position each frame, so an
 * offset set on this transform elsewhere does not last.
 */
#include "game/player/WeaponRecoil.h"

#include <algorithm>

#include "host/Engine.h"
#include "host/MathUtil.h"
#include "host/Transform.h"
#include "host/registry/TypeBuilder.h"

void WeaponRecoil::Recoil() {
  targetKickback.z -= kickbackZ;
  host::Random& random = GetEngine().GetRandom();
  targetRotation.y += random.Range(-recoilY, recoilY);
  targetRotation.z += random.Range(-RecoilZ, RecoilZ);
  // With the default recoilX of 2, one shot adds 4 degrees of pitch.
  targetRotation.x = targetRotation.x + recoilX + recoilX;
}

void WeaponRecoil::ResetRecoil() {
  currentRotation = targetRotation = currentKickback = targetKickback = glm::vec3(0.0f);
  GetTransform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void WeaponRecoil::OnUpdate() {
  const float dt = Time().DeltaTime();
  // The clamp stops a long frame from passing zero: at returnAmount 10 a 0.2 s frame would give a
  // factor of 2 and flip the target's sign. A 0.016 s frame removes 16 percent.
  targetRotation += (glm::vec3(0.0f) - targetRotation) * std::clamp(returnAmount * dt, 0.0f, 1.0f);
  currentRotation = host::SlerpVector(currentRotation, targetRotation, snappiness * dt);
  GetTransform().localRotation = host::EulerToQuat(currentRotation);
  targetKickback += (glm::vec3(0.0f) - targetKickback) * std::clamp(returnAmount * dt, 0.0f, 1.0f);
  currentKickback = host::SlerpVector(currentKickback, targetKickback, snappiness * dt);
  GetTransform().localPosition = currentKickback;
}

HOST_REGISTER(WeaponRecoil) {
  type.Base<host::Component>()
      .Field("currentRotation", &WeaponRecoil::currentRotation)
      .Field("targetRotation", &WeaponRecoil::targetRotation)
      .Field("recoilX", &WeaponRecoil::recoilX)
      .Field("recoilY", &WeaponRecoil::recoilY)
      .Field("RecoilZ", &WeaponRecoil::RecoilZ)
      .Field("currentKickback", &WeaponRecoil::currentKickback)
      .Field("targetKickback", &WeaponRecoil::targetKickback)
      .Field("kickbackZ", &WeaponRecoil::kickbackZ)
      .Field("snappiness", &WeaponRecoil::snappiness)
      .Field("returnAmount", &WeaponRecoil::returnAmount)
      .Method("Recoil", &WeaponRecoil::Recoil)
      .Method("ResetRecoil", &WeaponRecoil::ResetRecoil)
      .Method("GetCurrentKickback", &WeaponRecoil::GetCurrentKickback);
}
