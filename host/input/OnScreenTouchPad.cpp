/*
 * Adds up the holding pointer's drag deltas and publishes the sum at the end of the input frame.
 */
#include "host/input/OnScreenTouchPad.h"

#include "host/registry/TypeBuilder.h"

namespace host {

void OnScreenTouchPad::Pressed(const PointerEvent&) {
  if (InputDevices* devices = Devices()) devices->SetVirtualButton(controlName, true);
}

void OnScreenTouchPad::Dragged(const PointerEvent& event) { motion_ += event.delta; }

void OnScreenTouchPad::Released() {
  if (InputDevices* devices = Devices()) devices->SetVirtualButton(controlName, false);
}

void OnScreenTouchPad::Publish(InputDevices& devices) {
  // Written even when zero, so that the last motion does not linger; clearing motion_ afterwards
  // keeps it from counting twice.
  devices.SetVirtualVector(controlName, motion_);
  motion_ = glm::vec2(0.0f);
}

}  // namespace host

HOST_REGISTER_NAMED(host::OnScreenTouchPad, "OnScreenTouchPad") { type.Base<host::OnScreenControl>(); }
