#pragma once

#include "host/input/OnScreenControl.h"

namespace host {

// An on-screen look pad: its control's vector is how far the holding pointer dragged during the
// frame, in pixels (y up); (0, 0) in frames without motion. The button part is down while held.
class OnScreenTouchPad : public OnScreenControl {
 protected:
  void Pressed(const PointerEvent& event) override;
  void Dragged(const PointerEvent& event) override;
  void Released() override;
  void Publish(InputDevices& devices) override;

 private:
  glm::vec2 motion_{0.0f};
};

}  // namespace host
