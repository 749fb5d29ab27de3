#pragma once

#include "host/input/InputDevices.h"

namespace host {

class UiSystem;

// Feeds the UI's pointer events from the input devices each frame (at the end of the devices' frame,
// before the action-map and input-mapping services read them): the mouse as pointer kMousePointerId,
// each touch as the pointer numbered by its slot. Also keeps the UI's screen size equal to the view
// size. A mouse press that lands on a UI element keeps the mouse claimed until it is released, so that
// a click or drag on a button, a slider or a cover never reaches the game's mouse look or mouse
// buttons. Lives while both outlive it; made after the devices and the UI system.
class UiPointerFeed {
 public:
  static constexpr int kMousePointerId = -1;

  UiPointerFeed(InputDevices& devices, UiSystem& ui);
  UiPointerFeed(const UiPointerFeed&) = delete;
  UiPointerFeed& operator=(const UiPointerFeed&) = delete;
  ~UiPointerFeed();

  // One frame's pointer events (what the sampler does).
  void Feed();

 private:
  InputDevices& devices_;
  UiSystem& ui_;
  InputDevices::SourceId sampler_ = 0;
  glm::vec2 lastMouse_{-1.0f};
  bool mouseOnUi_ = false;  // the left button went down over a UI element and is not yet released
};

}  // namespace host
