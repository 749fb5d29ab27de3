#include "game/presentation/MenuNavigation.h"

#include "game/presentation/MenuStack.h"
#include "game/presentation/OptionsMenu.h"
#include "host/Engine.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/input/InputDevices.h"
#include "host/registry/TypeBuilder.h"
#include "host/ui/Button.h"

void MenuNavigation::OnEnable() {
  stack_ = GetEngine().FindService<MenuStack>();
  if (stack_) stack_->Push(*this);
  enabledFrame_ = Time().FrameCount();
}

void MenuNavigation::OnDisable() {
  if (stack_) stack_->Remove(*this);
  Select(-1);
}

bool MenuNavigation::TakesKeys() const {
  if (const OptionsMenu* options = OptionsMenu::instance.Get();
      options && (options->IsOpen() || OptionsMenu::TakesEscape()))
    return false;
  // The press that brought the menu up is not its own.
  if (Time().FrameCount() == enabledFrame_) return false;
  return !stack_ || stack_->Top() == this;
}

bool MenuNavigation::Usable(int index) const {
  const host::Button* button = buttons[static_cast<size_t>(index)].Get();
  return button && button->IsActiveAndEnabled() && button->IsInteractable();
}

void MenuNavigation::Select(int index) {
  if (selected_ >= 0 && static_cast<size_t>(selected_) < buttons.size())
    if (host::Button* button = buttons[static_cast<size_t>(selected_)].Get()) {
      button->SetSelected(false);
      button->GetTransform().localScale /= kSelectedScale;
    }
  selected_ = index;
  if (index >= 0)
    if (host::Button* button = buttons[static_cast<size_t>(index)].Get()) {
      button->SetSelected(true);
      button->GetTransform().localScale *= kSelectedScale;
    }
}

void MenuNavigation::Move(int step) {
  // No wrapping round: past the last button the selection stays (a step too far never lands on Quit).
  for (int index = selected_ + step; index >= 0 && index < static_cast<int>(buttons.size()); index += step)
    if (Usable(index)) {
      Select(index);
      return;
    }
}

void MenuNavigation::SelectFirst() {
  if (firstSelected >= 0 && static_cast<size_t>(firstSelected) < buttons.size() && Usable(firstSelected))
    Select(firstSelected);
  else
    Move(1);  // from none: the first usable one
}

void MenuNavigation::OnUpdate() {
  const host::InputDevices* devices = GetEngine().FindService<host::InputDevices>();
  const float stick = devices ? devices->GamepadAxisValue(host::GamepadAxis::LeftStickY) : 0.0f;
  const bool stickUp = stick >= 0.5f && stickY_ < 0.5f, stickDown = stick <= -0.5f && stickY_ > -0.5f;
  stickY_ = stick;
  if (!devices || buttons.empty() || !TakesKeys()) return;
  auto key = [&](host::Key k) { return devices->KeyState(k).wentDown; };
  auto pad = [&](host::GamepadButton b) { return devices->GamepadButtonState(b).wentDown; };
  // A button that went away (Continue once the save is gone) gives up the selection.
  if (selected_ >= 0 && !Usable(selected_)) Select(-1);
  const bool next = key(host::Key::DownArrow) || key(host::Key::RightArrow) || pad(host::GamepadButton::DpadDown) ||
                    pad(host::GamepadButton::DpadRight) || stickDown;
  const bool previous = key(host::Key::UpArrow) || key(host::Key::LeftArrow) || pad(host::GamepadButton::DpadUp) ||
                        pad(host::GamepadButton::DpadLeft) || stickUp;
  const int step = (next ? 1 : 0) - (previous ? 1 : 0);
  const bool press =
      key(host::Key::Enter) || key(host::Key::NumpadEnter) || key(host::Key::Space) || pad(host::GamepadButton::South);
  if (selected_ < 0) {
    if (step != 0 || press) SelectFirst();
    return;
  }
  if (step != 0) Move(step);
  if (press) buttons[static_cast<size_t>(selected_)]->Click();
}

HOST_REGISTER(MenuNavigation) {
  type.Base<host::Component>()
      .Field("buttons", &MenuNavigation::buttons)
      .Field("firstSelected", &MenuNavigation::firstSelected);
}
