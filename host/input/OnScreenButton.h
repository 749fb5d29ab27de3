#pragma once

#include "host/input/OnScreenControl.h"

namespace host {

// An on-screen button: its control is down from the press to the release (or until it is disabled).
class OnScreenButton : public OnScreenControl {
 protected:
  void Pressed(const PointerEvent& event) override;
  void Released() override;
};

}  // namespace host
