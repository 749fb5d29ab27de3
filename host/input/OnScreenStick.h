#pragma once

#include "host/Ref.h"
#include "host/input/OnScreenControl.h"

namespace host {

class RectTransform;

// An on-screen joystick: while held, its control's vector is the pointer's offset from the centre of
// the stick's rectangle divided by `movementRange` (canvas units), at most 1 long; (0, 0) when let go.
// The button part of the control is down while held. `handle`, when given, follows the pointer.
class OnScreenStick : public OnScreenControl {
 public:
  float movementRange = 50.0f;
  Ref<RectTransform> handle;

 protected:
  void Pressed(const PointerEvent& event) override;
  void Dragged(const PointerEvent& event) override;
  void Released() override;

 private:
  void Follow(const PointerEvent& event);
  glm::vec2 origin_{0.0f};  // pixels
};

}  // namespace host
