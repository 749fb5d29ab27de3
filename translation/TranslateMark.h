#pragma once

#include "host/Component.h"

// Placed on a scene object in the scene: when the object is created (with its scene, or as a copy of
// a template) it translates that object's texts and removes itself. Its creation hook runs before
// those of the ordinary components of the scene, so they see translated texts.
class TranslateMark : public host::Component {
 public:
  // Execution order of the mark's hooks: before every ordinary component.
  static constexpr int kExecutionOrder = -2147482647;

  void OnCreate() override { Tran(); }
  // Translates the mark's scene object with its engine's translation service (when it has one), then
  // destroys this component (the object stays).
  void Tran();
};
