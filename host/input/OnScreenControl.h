#pragma once

#include <string>

#include "host/input/InputDevices.h"
#include "host/ui/PointerReceiver.h"

namespace host {

// Base of the on-screen controls: a UI element that, pressed by a touch or the mouse (through the UI's
// pointer events), writes the on-screen control `controlName` of the input devices, read as
// "<OnScreen>/controlName" by the action maps and the input mapping. While it holds a pointer it claims
// it every frame, so the input mapping does not also read that press as a mouse button or motion.
class OnScreenControl : public PointerReceiver {
 public:
  std::string controlName;

  // Held by a pointer now (its id: UiPointerFeed::kMousePointerId or a touch slot).
  bool IsHeld() const { return held_; }
  int HeldPointer() const { return pointerId_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;

 protected:
  // The devices while enabled with them attached, else null.
  InputDevices* Devices() const { return devices_; }
  virtual void Pressed(const PointerEvent&) {}
  virtual void Dragged(const PointerEvent&) {}
  virtual void Released() {}
  // Called at the end of every input frame while enabled (after the UI's pointer events).
  virtual void Publish(InputDevices&) {}

 private:
  void Sample(InputDevices& devices);

  InputDevices* devices_ = nullptr;
  InputDevices::SourceId sampler_ = 0;
  bool held_ = false;
  int pointerId_ = 0;
};

}  // namespace host
