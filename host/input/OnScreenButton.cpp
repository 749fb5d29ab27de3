/*
 * Mirrors the press and release of the holding pointer into the virtual button controlName, doing
 * nothing while the base class has no devices.
 */
#include "host/input/OnScreenButton.h"

#include "host/registry/TypeBuilder.h"

namespace host {

void OnScreenButton::Pressed(const PointerEvent&) {
  if (InputDevices* devices = Devices()) devices->SetVirtualButton(controlName, true);
}

void OnScreenButton::Released() {
  if (InputDevices* devices = Devices()) devices->SetVirtualButton(controlName, false);
}

}  // namespace host

HOST_REGISTER_NAMED(host::OnScreenButton, "OnScreenButton") { type.Base<host::OnScreenControl>(); }
