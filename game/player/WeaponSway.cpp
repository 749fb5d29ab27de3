/*
 * Turns this frame's mouse motion into a small target rotation and eases the local rotation
 * towards it. Without motion, without input devices or with reduced motion the target is the
 * identity, so the same slerp also brings the object back to rest.
 */
#include "game/player/WeaponSway.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "game/flow/RunOptions.h"
#include "host/Engine.h"
#include "host/Transform.h"
#include "host/input/InputDevices.h"
#include "host/registry/TypeBuilder.h"

namespace {

// The pointer axes: a tenth of a pixel's motion per unit, up positive.
constexpr float kAxisPerPixel = 0.1f;

}  // namespace

void WeaponSway::OnUpdate() {
  const host::InputDevices* devices = GetEngine().FindService<host::InputDevices>();
  const glm::vec2 motion =
      devices && !RunOptions::Of(GetEngine()).reducedMotion ? devices->MouseDelta() * kAxisPerPixel : glm::vec2(0.0f);
  // At the default sensitivity, 20 pixels to the right give 2 units and so a yaw target of 2
  // degrees.
  const float mx = motion.x * sensitivityMultiplier;
  const float my = -motion.y * sensitivityMultiplier;  // screen y grows downwards
  const glm::quat target =
      glm::angleAxis(glm::radians(-my), glm::vec3(1, 0, 0)) * glm::angleAxis(glm::radians(mx), glm::vec3(0, 1, 0));
  host::Transform& transform = GetTransform();
  transform.localRotation =
      glm::slerp(transform.localRotation, target, std::clamp(speed * Time().DeltaTime(), 0.0f, 1.0f));
}

HOST_REGISTER(WeaponSway) {
  type.Base<host::Component>()
      .Field("speed", &WeaponSway::speed)
      .Field("sensitivityMultiplier", &WeaponSway::sensitivityMultiplier);
}
