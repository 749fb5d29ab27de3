/*
 * Changes the main camera's orthographic size from three inputs, each held within minZoom and
 * maxZoom. Scrolling writes the camera directly, while a pinch moves the slider when there is one
 * and lets its listener call UpdateSize. The pinch works on differences between frames, so
 * lastPinchDistance and shouldResetPinchDistance carry its state from one HandleZoom call to the
 * next.
 */
#include "input/CameraControl.h"

#include <algorithm>
#include <cmath>

#include "host/Engine.h"
#include "host/input/InputDevices.h"
#include "host/registry/TypeBuilder.h"
#include "host/render/Camera.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Slider.h"
#include "host/ui/UiSystem.h"

namespace {

// The old input manager's "Mouse ScrollWheel" axis: a tenth per wheel notch.
constexpr float kScrollAxisPerNotch = 0.1f;

}  // namespace

void CameraControl::OnStart() {
  host::Camera* camera = host::Camera::Main(GetEngine());
  host::Slider* slider = sizeSlider.Get();
  if (!slider) return;
  slider->SetMinValue(minZoom);
  slider->SetMaxValue(maxZoom);
  if (camera) slider->SetValue(camera->orthographicSize);
  // Subscribed after setting the value, so that setting it here does not resize.
  sliderListener_ = slider->AddListener([this](float value) { UpdateSize(value); });
}

void CameraControl::OnDestroy() {
  // The listener captures `this`, so it has to go before the component does. An id of 0 means none
  // was added, as when OnStart found no slider.
  if (host::Slider* slider = sizeSlider.Get(); slider && sliderListener_) slider->RemoveListener(sliderListener_);
  sliderListener_ = 0;
}

void CameraControl::UpdateSize(float value) {
  if (host::Camera* camera = host::Camera::Main(GetEngine()))
    camera->orthographicSize = std::clamp(value, minZoom, maxZoom);
}

bool CameraControl::IsPointerOverPanel(const host::RectTransform* panelRect) const {
  if (!panelRect || !panelRect->GetOwner().ActiveInHierarchy()) return false;
  const host::UiSystem* ui = GetEngine().FindService<host::UiSystem>();
  const host::InputDevices* devices = GetEngine().FindService<host::InputDevices>();
  if (!ui || !devices) return false;
  // Looks through the hits until one belongs to the panel, so the panel need not be the first hit.
  for (const host::UiHit& hit : ui->Raycast(devices->PointerPosition())) {
    if (!hit.object) continue;
    if (hit.object == &panelRect->GetOwner() || hit.object->GetTransform().IsChildOf(panelRect->GetTransform()))
      return true;
  }
  return false;
}

void CameraControl::HandleZoom() {
  if (IsPointerOverPanel(taskPanelRect.Get()) || IsPointerOverPanel(blueprintPanelRect.Get())) return;
  const host::InputDevices* devices = GetEngine().FindService<host::InputDevices>();
  host::Camera* camera = host::Camera::Main(GetEngine());
  if (!devices || !camera) return;

  // Scroll().y of 1 with zoomSpeed 10 and zoomMultiplier 1 takes a size of 20 to 20 - 0.1 * 10 =
  // 19.
  const float scroll = devices->Scroll().y * kScrollAxisPerNotch;
  if (scroll != 0.0f)
    camera->orthographicSize =
        std::clamp(camera->orthographicSize - scroll * zoomSpeed * zoomMultiplier, minZoom, maxZoom);

  const std::vector<host::Touch>& touches = devices->Touches();
  // Any other number of fingers ends the pinch, so the next one starts from its own distance
  // instead of jumping from the old one.
  if (touches.size() != 2) {
    shouldResetPinchDistance = true;
    return;
  }
  auto ended = [](const host::Touch& touch) {
    return touch.phase == host::TouchPhase::Ended || touch.phase == host::TouchPhase::Canceled;
  };
  if (ended(touches[0]) || ended(touches[1])) {
    shouldResetPinchDistance = true;
    return;
  }
  const glm::vec2 between = touches[0].position - touches[1].position;
  const float distance = std::sqrt(between.x * between.x + between.y * between.y);
  // The first step of a pinch compares the distance with itself and so does not zoom.
  if (shouldResetPinchDistance) {
    lastPinchDistance = distance;
    shouldResetPinchDistance = false;
  }
  if (!touches[0].moved && !touches[1].moved) return;
  if (std::fabs(distance - lastPinchDistance) > 0.1f) {
    // Unscaled time: the pinch works while the game is paused.
    const float dt = Time().UnscaledDeltaTime();
    const float size = camera->orthographicSize;
    // Fingers moving from 100 to 150 apart at size 20, zoomSpeed 10 and dt 0.02 give a target of
    // 20 - 50 * 10 * 0.02 = 10. The blend factor is 0.02 * 15 = 0.3, so the new size is 17.
    // Capping the factor at 1 keeps a long frame from overshooting the target.
    const float target = std::clamp(size - (distance - lastPinchDistance) * zoomSpeed * dt, minZoom, maxZoom);
    const float newSize = size + (target - size) * std::clamp(dt * 15.0f, 0.0f, 1.0f);
    if (host::Slider* slider = sizeSlider.Get())
      slider->SetValue(newSize);
    else
      UpdateSize(newSize);
  }
  // Stored even when the change was below the 0.1 threshold, so tiny steps do not add up to a
  // zoom.
  lastPinchDistance = distance;
}

HOST_REGISTER(CameraControl) {
  type.Base<host::Component>()
      .StaticField("zoomMultiplier", &CameraControl::zoomMultiplier)
      .Field("zoomSpeed", &CameraControl::zoomSpeed)
      .Field("minZoom", &CameraControl::minZoom)
      .Field("maxZoom", &CameraControl::maxZoom)
      .Field("taskPanelRect", &CameraControl::taskPanelRect)
      .Field("blueprintPanelRect", &CameraControl::blueprintPanelRect)
      .Field("sizeSlider", &CameraControl::sizeSlider)
      .Field("lastPinchDistance", &CameraControl::lastPinchDistance)
      .Field("shouldResetPinchDistance", &CameraControl::shouldResetPinchDistance)
      .Method("UpdateSize", &CameraControl::UpdateSize)
      .Method("HandleZoom", &CameraControl::HandleZoom);
}
