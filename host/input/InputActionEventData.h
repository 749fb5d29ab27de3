#pragma once

#include <string>

namespace host {

// Kind of an input-mapping action.
enum class InputMappingActionType { Axis, Button };

// Input events of the input-mapping service: a button is held (reported every frame while it is down)
// or was just released (reported once, in the frame it comes up).
enum class InputActionEventType { ButtonPressed, ButtonJustReleased };

// The frame phase in which an input event is reported: the ordinary per-frame update (the Input phase).
enum class UpdateLoopType { Update };

// What an input-event handler receives.
struct InputActionEventData {
  int playerId = 0;
  std::string actionName;
  InputActionEventType eventType = InputActionEventType::ButtonPressed;
  UpdateLoopType updateLoop = UpdateLoopType::Update;
  float value = 0.0f;  // the action's value in this frame
};

}  // namespace host
