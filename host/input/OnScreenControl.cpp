/*
 * Turns pointer events into one hold by one pointer. The first pointer down takes it, and others
 * are ignored until that one lifts or the control is disabled. Derived classes write the control's
 * values in the hooks called from here.
 */
#include "host/input/OnScreenControl.h"

#include "host/Engine.h"
#include "host/input/UiPointerFeed.h"
#include "host/registry/TypeBuilder.h"

namespace host {

void OnScreenControl::OnEnable() {
  devices_ = GetEngine().FindService<InputDevices>();
  if (devices_) sampler_ = devices_->AddControlSampler([this](InputDevices& devices) { Sample(devices); });
}

void OnScreenControl::OnDisable() {
  // Released needs devices_ to clear the control, so it runs before devices_ is dropped.
  if (held_) {
    held_ = false;
    Released();
  }
  if (devices_) devices_->Remove(sampler_);
  devices_ = nullptr;
  sampler_ = 0;
}

void OnScreenControl::OnPointerDown(const PointerEvent& event) {
  if (held_ || !devices_) return;
  held_ = true;
  pointerId_ = event.pointerId;
  Pressed(event);
}

void OnScreenControl::OnPointerUp(const PointerEvent& event) {
  if (!held_ || event.pointerId != pointerId_) return;
  held_ = false;
  Released();
}

void OnScreenControl::OnDrag(const PointerEvent& event) {
  if (held_ && event.pointerId == pointerId_) Dragged(event);
}

void OnScreenControl::Sample(InputDevices& devices) {
  if (held_) {
    // Claimed again in each sample while held. A touch slot is turned into the touch's id, and an
    // empty slot claims nothing.
    if (pointerId_ == UiPointerFeed::kMousePointerId)
      devices.ClaimMouse();
    else if (const Touch* touch = devices.TouchInSlot(pointerId_))
      devices.ClaimTouch(touch->id);
  }
  Publish(devices);
}

}  // namespace host

HOST_REGISTER_NAMED(host::OnScreenControl, "OnScreenControl") {
  type.Base<host::PointerReceiver>().Abstract().Field("controlName", &host::OnScreenControl::controlName);
}
