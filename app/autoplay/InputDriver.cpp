/*
 * Turns each frame's controls into key and mouse events by comparing them with flags for what is
 * already down. Held keys are sent only on a change, while presses and clicks move one step per
 * Apply call. Apply must therefore keep being called, even with empty controls, for a press or
 * click to finish; ReleaseAll cuts them short.
 */
#include "app/autoplay/InputDriver.h"

#include "host/input/InputDevices.h"

namespace app::autoplay {

using host::Key;
using host::MouseButton;

InputDriver::InputDriver(host::InputDevices& devices) : devices_(devices) {}

void InputDriver::Hold(bool& held, bool want, Key key) {
  if (held == want) return;
  held = want;
  devices_.SetKey(key, want);
}

void InputDriver::Apply(const BotControls& controls) {
  Hold(forward_, controls.forward, Key::W);
  Hold(back_, controls.back, Key::S);
  Hold(left_, controls.left, Key::A);
  Hold(right_, controls.right, Key::D);
  Hold(sprint_, controls.sprint, Key::LeftShift);

  // Last frame's presses come up; a press asked for again must wait for the key to be up first.
  auto tap = [&](bool& down, bool want, Key key) {
    // A request in the releasing frame is not remembered: wanted for three frames, the key goes
    // down, up, down.
    if (down) {
      devices_.SetKey(key, false);
      down = false;
    } else if (want) {
      devices_.SetKey(key, true);
      down = true;
    }
  };
  tap(interactDown_, controls.interact, Key::E);
  tap(useDown_, controls.useItem, Key::R);
  tap(escapeDown_, controls.escape, Key::Escape);
  // Fire and click share the left button: fire starts only at stage 0 and, handled first, makes a
  // click asked for in the same frame wait.
  if (fireDown_) {
    devices_.SetMouseButton(MouseButton::Left, false);
    fireDown_ = false;
  } else if (controls.fire && clickStage_ == 0) {
    devices_.SetMouseButton(MouseButton::Left, true);
    fireDown_ = true;
  }

  switch (clickStage_) {
    case 0:
      if (controls.click && !fireDown_) {
        clickPoint_ = *controls.click;
        devices_.MoveMouseTo(clickPoint_);
        clickStage_ = 1;
      } else if (parking_ && devices_.MousePosition() != *parking_ && !fireDown_) {
        // Reached only after a click's release, so the pointer stays on its point until then.
        devices_.MoveMouse(*parking_, glm::vec2(0.0f));
      }
      break;
    case 1:
      devices_.SetMouseButton(MouseButton::Left, true);
      clickStage_ = 2;
      break;
    default:
      devices_.SetMouseButton(MouseButton::Left, false);
      clickStage_ = 0;
      break;
  }

  if (controls.look != glm::vec2(0.0f)) devices_.MoveMouse(devices_.MousePosition(), controls.look);
}

void InputDriver::ReleaseAll() {
  Hold(forward_, false, Key::W);
  Hold(back_, false, Key::S);
  Hold(left_, false, Key::A);
  Hold(right_, false, Key::D);
  Hold(sprint_, false, Key::LeftShift);
  if (interactDown_) devices_.SetKey(Key::E, false);
  if (useDown_) devices_.SetKey(Key::R, false);
  if (escapeDown_) devices_.SetKey(Key::Escape, false);
  // At stage 1 the button is not down yet, so resetting the stage is enough.
  if (fireDown_ || clickStage_ == 2) devices_.SetMouseButton(MouseButton::Left, false);
  interactDown_ = useDown_ = escapeDown_ = fireDown_ = false;
  clickStage_ = 0;
}

}  // namespace app::autoplay
