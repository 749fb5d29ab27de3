#include "host/input/InputAction.h"

#include <algorithm>
#include <cmath>

#include "host/input/InputActionMap.h"
#include "host/input/InputDevices.h"

namespace host {

void InputAction::Enable() {
  if (enabled_) return;
  enabled_ = true;
  fresh_ = true;
  phase_ = InputActionPhase::Waiting;
}

void InputAction::Disable() {
  if (!enabled_) return;
  bool underWay = phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
  enabled_ = false;
  if (underWay) Raise(canceled, InputActionPhase::Canceled, pressTime_);
  held_ = pressedThisFrame_ = releasedThisFrame_ = performedThisFrame_ = holdPerformed_ = false;
  value_ = glm::vec2(0.0f);
  phase_ = InputActionPhase::Disabled;
}

void InputAction::Raise(const StaticEvent<const CallbackContext&>& event, InputActionPhase phase, double now) {
  CallbackContext context;
  context.action = this;
  context.phase = phase;
  context.value = value_;
  context.time = now;
  event.Raise(context);
}

InputAction::Actuation InputAction::Evaluate(const InputDevices& devices) const {
  const InputActionMap& map = *map_;
  Actuation best;
  bool found = false;
  auto consider = [&](glm::vec2 value, float magnitude, bool wentDown) {
    best.wentDown |= wentDown;
    if (!found || magnitude > best.magnitude) {
      best.value = value;
      best.magnitude = magnitude;
      found = true;
    }
  };
  for (int index : bindingIndexes_) {
    const InputBinding& binding = map.bindings_[static_cast<size_t>(index)];
    if (binding.isPartOfComposite || !map.BindingActive(index)) continue;
    const InputActionMap::Resolved& resolved = map.resolved_[static_cast<size_t>(index)];
    if (resolved.composite == InputActionMap::Composite::None) {
      for (const InputControl& control : resolved.controls) {
        if (!map.ControlAllowed(control)) continue;
        ControlReading reading = ControlPath::Read(control, devices);
        consider(reading.value, reading.magnitude, reading.wentDown);
      }
      continue;
    }
    // Composite: each part is the strongest of its bindings.
    auto partValue = [&](std::string_view part, bool& wentDown) {
      float strongest = 0.0f;
      for (int p : resolved.parts) {
        const InputBinding& partBinding = map.bindings_[static_cast<size_t>(p)];
        if (partBinding.name != part || !map.BindingActive(p)) continue;
        for (const InputControl& control : map.resolved_[static_cast<size_t>(p)].controls) {
          if (!map.ControlAllowed(control)) continue;
          ControlReading reading = ControlPath::Read(control, devices);
          strongest = std::max(strongest, reading.magnitude);
          wentDown |= reading.wentDown;
        }
      }
      return strongest;
    };
    bool wentDown = false;
    if (resolved.composite == InputActionMap::Composite::Vector2D) {
      // Parts count as pressed or not; the vector is normalized.
      auto digital = [&](std::string_view part) { return partValue(part, wentDown) >= kPressPoint ? 1.0f : 0.0f; };
      glm::vec2 value(digital("right") - digital("left"), digital("up") - digital("down"));
      float length = std::sqrt(value.x * value.x + value.y * value.y);
      if (length > 0.0f) value /= length;
      consider(value, length > 0.0f ? 1.0f : 0.0f, wentDown);
    } else {
      float value = partValue("positive", wentDown) - partValue("negative", wentDown);
      consider(glm::vec2(value, 0.0f), std::fabs(value), wentDown);
    }
  }
  return best;
}

void InputAction::Update(const InputDevices& devices, double now) {
  if (!enabled_) return;
  Actuation actuation = Evaluate(devices);
  const bool actuated = actuation.magnitude >= kPressPoint;
  glm::vec2 value = type_ == InputActionType::Button ? glm::vec2(actuation.magnitude, 0.0f) : actuation.value;

  if (fresh_) {
    fresh_ = false;
    held_ = false;
    value_ = glm::vec2(0.0f);
    // Without the initial state check, what is already actuated when the action is enabled is taken as
    // the starting state and waits for a change; with it, the current state counts as new.
    if (!initialStateCheck_ && !actuation.wentDown) {
      held_ = actuated;
      value_ = value;
      pressedThisFrame_ = releasedThisFrame_ = performedThisFrame_ = false;
      return;
    }
  }

  const bool wasHeld = held_;
  // A press and release inside one frame still counts as a press (and a release).
  const bool quickPress = !wasHeld && !actuated && actuation.wentDown;
  pressedThisFrame_ = (!wasHeld && actuated) || quickPress;
  releasedThisFrame_ = (wasHeld && !actuated) || quickPress;
  performedThisFrame_ = false;
  held_ = actuated;
  const glm::vec2 previous = value_;
  value_ = value;

  auto perform = [&] {
    phase_ = InputActionPhase::Performed;
    performedThisFrame_ = true;
    Raise(performed, InputActionPhase::Performed, now);
  };
  auto start = [&] {
    phase_ = InputActionPhase::Started;
    Raise(started, InputActionPhase::Started, now);
  };
  auto cancel = [&] {
    phase_ = InputActionPhase::Canceled;
    Raise(canceled, InputActionPhase::Canceled, now);
    phase_ = InputActionPhase::Waiting;
  };

  if (type_ == InputActionType::PassThrough) {
    if (value_ != previous || pressedThisFrame_) perform();
    return;
  }

  if (interaction_ == Interaction::Hold) {
    if (pressedThisFrame_) {
      pressTime_ = now;
      holdPerformed_ = false;
      start();
    }
    if (held_ && !holdPerformed_ && phase_ == InputActionPhase::Started && now - pressTime_ + 1e-9 >= holdTime_) {
      holdPerformed_ = true;
      perform();
    }
    if (releasedThisFrame_ && phase_ != InputActionPhase::Waiting) cancel();
    return;
  }

  if (type_ == InputActionType::Button || interaction_ == Interaction::Press) {
    if (pressedThisFrame_) {
      pressTime_ = now;
      start();
      perform();
    }
    if (releasedThisFrame_ && phase_ != InputActionPhase::Waiting) cancel();
    return;
  }

  // Value: started when it leaves zero, performed on every change, canceled back at zero.
  const bool active = actuation.magnitude > 0.0f;
  const bool wasActive = phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
  if (active && !wasActive) {
    start();
    perform();
  } else if (active && value_ != previous) {
    perform();
  } else if (!active && wasActive) {
    cancel();
  }
}

}  // namespace host
