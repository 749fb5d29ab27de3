/*
 * Turns the readings of an action's bound controls into a press state, a value and started,
 * performed and canceled notifications. RebuildReaders flattens the map's resolved bindings into a
 * list, Evaluate reduces that list to the single strongest actuation, and Update compares it with
 * the state kept from the last update to find presses, releases and phase changes. Enable and
 * Disable bracket this: Update does nothing while the action is disabled, and the first update
 * after enabling may only take a baseline.
 */
#include "host/input/InputAction.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "host/input/InputActionMap.h"
#include "host/input/InputDevices.h"

namespace host {

// Enabling twice has no effect, so fresh_ is not set again and a press under way is not disturbed.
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
  // Raised before value_ is cleared, so handlers still see the last value, but after enabled_ is
  // set to false. No current time is at hand here, so the context carries the time of the last
  // press.
  if (underWay) Raise(canceled, InputActionPhase::Canceled, pressTime_);
  held_ = pressedThisFrame_ = releasedThisFrame_ = performedThisFrame_ = holdPerformed_ = false;
  value_ = glm::vec2(0.0f);
  phase_ = InputActionPhase::Disabled;
}

// The context takes its value from value_, so Update must store the new value before it raises
// anything.
void InputAction::Raise(const StaticEvent<const CallbackContext&>& event, InputActionPhase phase, double now) {
  CallbackContext context;
  context.action = this;
  context.phase = phase;
  context.value = value_;
  context.time = now;
  event.Raise(context);
}

// Readers keep pointers into the map's resolved controls, so this must run again whenever those
// lists change. Resetting the revision to 0 makes the next Update read the devices through the new
// list.
void InputAction::RebuildReaders() {
  readers_.clear();
  actuationRevision_ = 0;
  const InputActionMap& map = *map_;
  for (int index : bindingIndexes_) {
    const InputActionMap::Resolved& resolved = map.resolved_[static_cast<size_t>(index)];
    // Parts are skipped here because they are reached through their composite's parts list below.
    if (resolved.partOfComposite || !resolved.active) continue;
    if (resolved.composite == InputActionMap::Composite::None) {
      for (size_t c = 0; c < resolved.controls.size(); ++c)
        if (resolved.controlAllowed[c]) readers_.push_back({Reader::Kind::Plain, 0, false, &resolved.controls[c]});
      continue;
    }
    for (int p : resolved.parts) {
      const InputActionMap::Resolved& part = map.resolved_[static_cast<size_t>(p)];
      if (!part.active) continue;
      for (size_t c = 0; c < part.controls.size(); ++c)
        if (part.controlAllowed[c])
          readers_.push_back({Reader::Kind::Part, static_cast<unsigned char>(part.role), false, &part.controls[c]});
    }
    // The marker must directly follow its parts, because Evaluate adds up parts until it meets
    // one.
    readers_.push_back(
        {Reader::Kind::EndOfComposite, 0, resolved.composite == InputActionMap::Composite::Vector2D, nullptr});
  }
}

InputAction::Actuation InputAction::Evaluate(const InputDevices& devices) const {
  using Role = InputActionMap::PartRole;
  Actuation best;
  bool found = false;
  // Keeps the strongest reading; the strict comparison lets the earlier binding win a tie. Edges
  // are merged from every binding, even those that lose.
  auto consider = [&](glm::vec2 value, float magnitude, bool wentDown) {
    best.wentDown |= wentDown;
    if (!found || magnitude > best.magnitude) {
      best.value = value;
      best.magnitude = magnitude;
      found = true;
    }
  };
  // A composite's parts: each the strongest of its bindings.
  std::array<float, static_cast<size_t>(Role::Count)> strongest{};
  bool partsWentDown = false;
  auto part = [&](Role role) { return strongest[static_cast<size_t>(role)]; };
  for (const Reader& reader : readers_) {
    switch (reader.kind) {
      case Reader::Kind::Plain: {
        const ControlReading reading = ControlPath::Read(*reader.control, devices);
        consider(reading.value, reading.magnitude, reading.wentDown);
        break;
      }
      case Reader::Kind::Part: {
        const ControlReading reading = ControlPath::Read(*reader.control, devices);
        float& value = strongest[reader.role];
        value = std::max(value, reading.magnitude);
        partsWentDown |= reading.wentDown;
        break;
      }
      case Reader::Kind::EndOfComposite:
        if (reader.vector2D) {
          // Parts count as pressed or not; the vector is normalized.
          auto digital = [&](Role role) { return part(role) >= kPressPoint ? 1.0f : 0.0f; };
          // With Up and Right pressed the sum is (1, 1), which normalizes to about (0.71, 0.71),
          // so diagonals are no stronger than straight directions. Opposite parts cancel to zero.
          glm::vec2 value(digital(Role::Right) - digital(Role::Left), digital(Role::Up) - digital(Role::Down));
          const float length = std::sqrt(value.x * value.x + value.y * value.y);
          if (length > 0.0f) value /= length;
          consider(value, length > 0.0f ? 1.0f : 0.0f, partsWentDown);
        } else {
          const float value = part(Role::Positive) - part(Role::Negative);
          consider(glm::vec2(value, 0.0f), std::fabs(value), partsWentDown);
        }
        // Cleared so that this composite's parts do not leak into the next one.
        strongest.fill(0.0f);
        partsWentDown = false;
        break;
    }
  }
  return best;
}

void InputAction::Update(const InputDevices& devices, std::uint64_t revision, double now) {
  if (!enabled_) return;
  // The cached actuation includes wentDown, so the revision must also change when a frame's edges
  // expire, or a press would be seen again.
  if (revision != actuationRevision_) {
    actuation_ = Evaluate(devices);
    actuationRevision_ = revision;
  }
  const Actuation actuation = actuation_;
  const bool actuated = actuation.magnitude >= kPressPoint;
  // Buttons expose the magnitude as x, so an axis at -1 reads as 1 for a button action.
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
    // A hold of 0.4 begun at 10.0 performs on the first update at or after 10.4; the tiny term
    // absorbs rounding. A quick press never gets here with held_ set, so it starts and cancels
    // without performing.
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
    // A release can arrive while still Waiting, when the press was only taken as the starting
    // state on enabling. Nothing was started then, so nothing is canceled.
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
