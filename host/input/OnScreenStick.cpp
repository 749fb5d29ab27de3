/*
 * Turns the holding pointer's position into a stick vector. Pressed fixes the origin and sends a
 * first value through Follow, so a press away from the centre deflects the stick at once. Drags
 * repeat Follow, and Released zeroes the vector, the button and the knob.
 */
#include "host/input/OnScreenStick.h"

#include <cmath>

#include "host/registry/TypeBuilder.h"
#include "host/ui/Canvas.h"
#include "host/ui/RectTransform.h"

namespace host {

void OnScreenStick::Pressed(const PointerEvent& event) {
  origin_ = event.pressPosition;
  // Opposite corners average to the centre; without a rectangle or its corners the press point
  // stays the origin.
  if (const RectTransform* rect = GetComponent<RectTransform>())
    if (auto corners = rect->ScreenCorners(event.screenSize)) origin_ = ((*corners)[0] + (*corners)[2]) * 0.5f;
  if (InputDevices* devices = Devices()) devices->SetVirtualButton(controlName, true);
  Follow(event);
}

void OnScreenStick::Dragged(const PointerEvent& event) { Follow(event); }

void OnScreenStick::Follow(const PointerEvent& event) {
  float scale = 1.0f;
  if (auto layout = RectTransform::LayoutOf(GetOwner(), event.screenSize); layout && layout->canvas)
    scale = layout->canvas->ScaleFactor(event.screenSize);
  // With a scale of 2 and a movementRange of 50, a drag of 200 pixels to the right gives 100
  // units, is cut to 50 and publishes (1, 0). A scale of zero or less counts as 1, which avoids a
  // division by zero.
  glm::vec2 offset = (event.position - origin_) / (scale > 0.0f ? scale : 1.0f);  // canvas units
  const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
  if (movementRange > 0.0f && length > movementRange) offset *= movementRange / length;
  glm::vec2 value = movementRange > 0.0f ? offset / movementRange : glm::vec2(0.0f);
  if (InputDevices* devices = Devices()) devices->SetVirtualVector(controlName, value);
  if (RectTransform* knob = handle.Get()) knob->anchoredPosition = offset;
}

void OnScreenStick::Released() {
  if (InputDevices* devices = Devices()) {
    devices->SetVirtualVector(controlName, glm::vec2(0.0f));
    devices->SetVirtualButton(controlName, false);
  }
  if (RectTransform* knob = handle.Get()) knob->anchoredPosition = glm::vec2(0.0f);
}

}  // namespace host

HOST_REGISTER_NAMED(host::OnScreenStick, "OnScreenStick") {
  type.Base<host::OnScreenControl>()
      .Field("movementRange", &host::OnScreenStick::movementRange)
      .Field("handle", &host::OnScreenStick::handle);
}
