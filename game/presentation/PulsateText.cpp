/*
 * Drives a component's local scale along a sine of game time, computing each frame's scale from
 * one stored size.
 */
#include "game/presentation/PulsateText.h"

#include <algorithm>
#include <cmath>

#include "host/GameTime.h"
#include "host/Transform.h"
#include "host/registry/TypeBuilder.h"

void PulsateText::OnUpdate() {
  host::Transform& transform = GetTransform();
  if (!setScale) {
    originalScale = transform.localScale;
    setScale = true;
  }
  // With minScale 0.9 and maxScale 1.1, a sine of 0 gives a = 0.5 and a factor of 1.0.
  const float a = std::clamp((std::sin(Time().Time() * speed) + 1.0f) * 0.5f, 0.0f, 1.0f);
  transform.localScale = originalScale * (minScale + (maxScale - minScale) * a);
}

HOST_REGISTER(PulsateText) {
  type.Base<host::Component>()
      .Field("minScale", &PulsateText::minScale)
      .Field("maxScale", &PulsateText::maxScale)
      .Field("speed", &PulsateText::speed)
      .Field("setScale", &PulsateText::setScale)
      .Field("originalScale", &PulsateText::originalScale);
}
