/*
 * Keeps a number within a range, shows it through the anchors of a fill and a handle, and lets the
 * pointer change it. A press or drag becomes a fraction of the track in SetFromPointer and then a
 * value in SetNormalizedValue. Set clamps, stores, redraws and then notifies, so callbacks find
 * the slider already up to date.
 */
#include "host/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "host/Engine.h"
#include "host/registry/TypeBuilder.h"

HOST_REGISTER_ENUM_NAMED(host::SliderDirection, "SliderDirection",
                         {{"LeftToRight", host::SliderDirection::LeftToRight},
                          {"RightToLeft", host::SliderDirection::RightToLeft},
                          {"BottomToTop", host::SliderDirection::BottomToTop},
                          {"TopToBottom", host::SliderDirection::TopToBottom}});

HOST_REGISTER_NAMED(host::Slider, "Slider") {
  using host::Slider;
  // The four value fields are the raw stored values (set by scene files); code and callbacks go
  // through the methods, which clamp and notify.
  type.Base<host::Selectable>()
      .Field("minValue", &Slider::minValue_)
      .Field("maxValue", &Slider::maxValue_)
      .Field("wholeNumbers", &Slider::wholeNumbers_)
      .Field("value", &Slider::value_)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Field("direction", &Slider::direction)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Method("SetValue", &Slider::SetValue)
      .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify)
      .Method("SetMinValue", &Slider::SetMinValue)
      .Method("SetMaxValue", &Slider::SetMaxValue)
      .Method("SetWholeNumbers", &Slider::SetWholeNumbers)
      .Property("normalizedValue", &Slider::NormalizedValue, &Slider::SetNormalizedValue);
}

namespace host {

namespace {

bool Horizontal(SliderDirection direction) {
  return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
}

bool Reversed(SliderDirection direction) {
  return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

}  // namespace

float Slider::Clamp(float value) const {
  // std::clamp needs its bounds in order, and the minimum may be set above the maximum.
  float clamped = std::clamp(value, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
  return wholeNumbers_ ? std::nearbyint(clamped) : clamped;  // halves to even
}

void Slider::Set(float value, bool notify) {
  float clamped = Clamp(value);
  // Comparing after the clamp keeps a drag past the end, or within one whole step, from notifying
  // again.
  if (clamped == value_) return;
  value_ = clamped;
  UpdateVisuals();
  if (!notify) return;
  onValueChanged.Invoke(GetEngine().Log(), host::Value::From(value_));
  // value_ is read afresh, so if the callback above set another value, these listeners receive
  // that one.
  listeners_.Invoke(GetEngine().Log(), "Slider.onValueChanged on '" + GetOwner().name + "'", value_);
}

void Slider::SetMinValue(float minValue) {
  if (minValue == minValue_) return;
  minValue_ = minValue;
  Set(value_, true);
  // Set returns early when the value still fits, yet the fraction depends on the limits. With
  // value 5 in 0 to 10, raising the minimum to 4 moves the fraction from 0.5 to 1/6.
  UpdateVisuals();
}

void Slider::SetMaxValue(float maxValue) {
  if (maxValue == maxValue_) return;
  maxValue_ = maxValue;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool wholeNumbers) {
  if (wholeNumbers == wholeNumbers_) return;
  wholeNumbers_ = wholeNumbers;
  Set(value_, true);
  UpdateVisuals();
}

float Slider::NormalizedValue() const {
  // An empty range would divide by zero.
  if (maxValue_ == minValue_) return 0.0f;
  // A reversed range works too: 7 between 10 and 0 gives -3 / -10 = 0.3.
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
  SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(fraction, 0.0f, 1.0f));
}

// The registered value field is written without clamping, so the value is brought into range here,
// with no notification.
void Slider::OnCreate() { value_ = Clamp(value_); }

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  // Only the anchors along this axis are written; the other axis keeps its layout.
  const int axis = Horizontal(direction) ? 0 : 1;
  const float fraction = NormalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    if (Reversed(direction)) {
      // At a fraction of 0.3 a reversed fill spans 0.7 to 1, an ordinary one 0 to 0.3.
      fill->anchorMin[axis] = 1.0f - fraction;
      fill->anchorMax[axis] = 1.0f;
    } else {
      fill->anchorMin[axis] = 0.0f;
      fill->anchorMax[axis] = fraction;
    }
  }
  if (RectTransform* handle = handleRect.Get()) {
    float at = Reversed(direction) ? 1.0f - fraction : fraction;
    // Equal anchors pin the handle to one point, so its length along the axis comes from its
    // sizeDelta.
    handle->anchorMin[axis] = at;
    handle->anchorMax[axis] = at;
  }
}

void Slider::SetFromPointer(const PointerEvent& event) {
  if (!CanUse()) return;
  const RectTransform* track = nullptr;
  // The anchors set in UpdateVisuals are fractions of the parent's rectangle, so the pointer is
  // measured against that same rectangle: the handle's parent first, then the fill's, then the
  // slider's own.
  for (const RectTransform* part : {handleRect.Get(), fillRect.Get()})
    if (part && !track)
      if (Transform* parent = part->GetTransform().Parent()) track = parent->GetOwner().GetComponent<RectTransform>();
  if (!track) track = GetOwner().GetComponent<RectTransform>();
  if (!track) return;
  auto local = track->ScreenPointToLocal(event.position, event.screenSize);
  if (!local) return;
  const UiRect rect = track->Rect(event.screenSize);
  const int axis = Horizontal(direction) ? 0 : 1;
  if (rect.size[axis] == 0.0f) return;
  // A track 200 wide with pivot 0.5 starts at -100, so a local x of 50 gives 150 / 200 = 0.75.
  float fraction = std::clamp(((*local)[axis] - rect.min[axis]) / rect.size[axis], 0.0f, 1.0f);
  SetNormalizedValue(Reversed(direction) ? 1.0f - fraction : fraction);
}

void Slider::OnPointerDown(const PointerEvent& event) {
  // The base runs first, so the pressed tint is in place before any value callback.
  Selectable::OnPointerDown(event);
  SetFromPointer(event);
}

// Uses the pointer's position, not its movement, so a drag beyond the track holds the end value.
void Slider::OnDrag(const PointerEvent& event) { SetFromPointer(event); }

}  // namespace host
