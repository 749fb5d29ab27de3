#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace host {
class RectTransform;
class Slider;
}  // namespace host

// Zooms the main camera's orthographic size with the scroll wheel, a two-finger pinch or a slider.
// Zooming is suppressed while the pointer is over one of two panels.
class CameraControl : public host::Component, public host::Updates {
 public:
  // Scales the scroll-wheel zoom.
  static inline float zoomMultiplier = 1.0f;
  float zoomSpeed = 10.0f;
  float minZoom = 5.0f;
  float maxZoom = 50.0f;
  host::Ref<host::RectTransform> taskPanelRect;
  host::Ref<host::RectTransform> blueprintPanelRect;
  host::Ref<host::Slider> sizeSlider;
  // Finger distance at the previous pinch step, in pixels.
  float lastPinchDistance = 0.0f;
  // The next pinch step takes its distance as the new reference.
  bool shouldResetPinchDistance = true;

  // The slider's change callback: orthographic size := value clamped to [minZoom, maxZoom].
  void UpdateSize(float value);
  // One frame of scroll and pinch zoom.
  void HandleZoom();
  // Whether the pointer is over `panelRect` or an element inside it (false for a missing or hidden panel).
  bool IsPointerOverPanel(const host::RectTransform* panelRect) const;

  void OnStart() override;
  void OnUpdate() override { HandleZoom(); }
  void OnDestroy() override;

 private:
  int sliderListener_ = 0;
};
