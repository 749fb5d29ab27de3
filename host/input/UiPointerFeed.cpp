#include "host/input/UiPointerFeed.h"

#include "host/ui/UiSystem.h"

namespace host {

UiPointerFeed::UiPointerFeed(InputDevices& devices, UiSystem& ui) : devices_(devices), ui_(ui) {
  sampler_ = devices_.AddControlSampler([this](InputDevices&) { Feed(); });
}

UiPointerFeed::~UiPointerFeed() { devices_.Remove(sampler_); }

void UiPointerFeed::Feed() {
  ui_.SetScreenSize(devices_.ViewSize());
  for (const Touch& touch : devices_.Touches()) {
    const int id = touch.slot;
    const bool ended = touch.phase == TouchPhase::Ended;
    const bool canceled = touch.phase == TouchPhase::Canceled;
    const bool began = touch.startTime >= devices_.Now() && !ui_.IsPointerDown(id);
    if (began) ui_.PointerDown(id, touch.startPosition);
    if (touch.moved) ui_.PointerMove(id, touch.position);
    if (ended) ui_.PointerUp(id, touch.position);
    if (ended || canceled) ui_.PointerLeave(id);
  }
  const ButtonState& left = devices_.MouseButtonState(MouseButton::Left);
  const glm::vec2 mouse = devices_.MousePosition();
  if (mouse != lastMouse_) {
    ui_.PointerMove(kMousePointerId, mouse);
    lastMouse_ = mouse;
  }
  if (left.wentDown) {
    ui_.PointerDown(kMousePointerId, mouse);
    mouseOnUi_ = ui_.IsPointerOverUi(kMousePointerId);
  }
  if (left.wentUp) ui_.PointerUp(kMousePointerId, mouse);
  // Down again after an up in the same frame: a second press that is still held.
  if (left.wentDown && left.wentUp && left.held) ui_.PointerDown(kMousePointerId, mouse);
  // The release is claimed too: the game never sees half of a click.
  if (mouseOnUi_) devices_.ClaimMouse();
  if (!left.held) mouseOnUi_ = false;
}

}  // namespace host
