#pragma once

#include <glm/vec3.hpp>

#include "host/Component.h"

// Makes a menu text breathe: its scale swings between minScale and maxScale of its first-frame size.
class PulsateText : public host::Component, public host::Updates {
 public:
  float minScale = 0.9f;
  float maxScale = 1.1f;
  float speed = 2.0f;  // radians per second
  bool setScale = false;
  glm::vec3 originalScale{0.0f};

  void OnUpdate() override;
};
