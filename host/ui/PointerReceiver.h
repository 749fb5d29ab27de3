#pragma once

#include "host/Component.h"
#include "host/ui/PointerEvent.h"

namespace host {

// Base of components that react to pointers over UI elements. The UiSystem picks, for the topmost
// element under a pointer, the first enabled receiver on that element's object or above it within
// its canvas, and calls it: enter and exit as the pointer comes and goes, down on press, drag while
// held and moving, up on release (on the receiver that got the press), and click when released over
// the receiver that got the press.
class PointerReceiver : public Component {
 public:
  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
};

}  // namespace host
