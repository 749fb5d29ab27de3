#pragma once

#include <functional>

#include "host/CallbackList.h"
#include "host/Ref.h"
#include "host/registry/Reflect.h"
#include "host/ui/ListenerList.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Selectable.h"

namespace host {

// Which way a slider's value grows.
enum class SliderDirection {
  LeftToRight,
  RightToLeft,
  BottomToTop,
  TopToBottom,
};

// A UI slider holding a value between minValue and maxValue (rounded to whole numbers when
// `wholeNumbers`). Setting the value clamps (and rounds) it; when that changes the stored value,
// the scene's `onValueChanged` calls (one-parameter methods without a fixed argument get the new
// value) and then the code listeners run. Changing the range or `wholeNumbers` re-clamps the value
// the same way. Scene files set the raw values, which are clamped silently when the slider is
// created. The fill and handle rectangles, when given, are moved to show the value; pressing and
// dragging over the slider's track (the handle's parent, else the fill's parent, else the slider's
// own rectangle) sets the value from the pointer's place.
class Slider : public Selectable {
  HOST_REFLECT(Slider)

 public:
  CallbackList onValueChanged;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;

  float Value() const { return value_; }
  void SetValue(float value) { Set(value, true); }
  // Sets the value without raising the change callbacks.
  void SetValueWithoutNotify(float value) { Set(value, false); }
  float MinValue() const { return minValue_; }
  void SetMinValue(float minValue);
  float MaxValue() const { return maxValue_; }
  void SetMaxValue(float maxValue);
  bool WholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool wholeNumbers);
  // The value as a fraction of the range, 0 to 1 (0 for an empty range).
  float NormalizedValue() const;
  void SetNormalizedValue(float fraction);

  // Adds a listener called with the new value on every notified change; the id removes it.
  int AddListener(std::function<void(float)> listener) { return listeners_.Add(std::move(listener)); }
  bool RemoveListener(int id) { return listeners_.Remove(id); }
  void RemoveAllListeners() { listeners_.Clear(); }

  void OnCreate() override;
  void OnEnable() override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;

 private:
  float Clamp(float value) const;
  void Set(float value, bool notify);
  void UpdateVisuals();
  void SetFromPointer(const PointerEvent& event);

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
  ListenerList<float> listeners_;
};

}  // namespace host
