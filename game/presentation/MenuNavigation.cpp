/*
 * Drives a menu's selection from keyboard and gamepad. While enabled, the menu sits on the shared
 * MenuStack, and only the top one reacts. Each update turns key presses and stick pushes into one
 * step, which moves the selection or adjusts a slider, and then handles a press.
 */
#include "game/presentation/MenuNavigation.h"

#include <algorithm>
#include <cmath>

#include "game/presentation/MenuStack.h"
#include "game/presentation/OptionsMenu.h"
#include "host/Engine.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/input/InputDevices.h"
#include "host/registry/TypeBuilder.h"
#include "host/ui/Button.h"
#include "host/ui/Slider.h"

void MenuNavigation::OnEnable() {
  stack_ = GetEngine().FindService<MenuStack>();
  if (stack_) stack_->Push(*this);
  enabledFrame_ = Time().FrameCount();
}

// Clearing the selection also restores the item's scale, so it is not still enlarged when the menu
// returns.
void MenuNavigation::OnDisable() {
  if (stack_) stack_->Remove(*this);
  Select(-1);
}

// An open options menu, or one claiming Escape, blocks the keys. Without a stack service the menu
// counts as the top one.
bool MenuNavigation::TakesKeys() const {
  if (const OptionsMenu* options = OptionsMenu::instance.Get();
      options && (options->IsOpen() || OptionsMenu::TakesEscape()))
    return false;
  // The press that brought the menu up is not its own.
  if (Time().FrameCount() == enabledFrame_) return false;
  return !stack_ || stack_->Top() == this;
}

// The index must already be within the list; callers check that first.
bool MenuNavigation::Usable(int index) const {
  const host::Selectable* item = items[static_cast<size_t>(index)].Get();
  return item && item->IsActiveAndEnabled() && item->IsInteractable();
}

// Undoes the old item's highlight before applying the new one, so the scale factor never
// accumulates, even when the same item is selected again. Passing -1 only clears.
void MenuNavigation::Select(int index) {
  if (selected_ >= 0 && static_cast<size_t>(selected_) < items.size())
    if (host::Selectable* item = items[static_cast<size_t>(selected_)].Get()) {
      item->SetSelected(false);
      item->GetTransform().localScale /= kSelectedScale;
    }
  selected_ = index;
  if (index >= 0)
    if (host::Selectable* item = items[static_cast<size_t>(index)].Get()) {
      item->SetSelected(true);
      item->GetTransform().localScale *= kSelectedScale;
    }
}

void MenuNavigation::Move(int step) {
  // No wrapping round: past the last button the selection stays (a step too far never lands on Quit).
  for (int index = selected_ + step; index >= 0 && index < static_cast<int>(items.size()); index += step)
    if (Usable(index)) {
      Select(index);
      return;
    }
}

void MenuNavigation::SelectFirst() {
  if (firstSelected >= 0 && static_cast<size_t>(firstSelected) < items.size() && Usable(firstSelected))
    Select(firstSelected);
  else
    Move(1);  // from none: the first usable one
}

// Whole-number sliders move by at least 1: a range of 4 with a sliderStep of 0.1 gives 0.4, which
// rounds to 0 and would never move.
void MenuNavigation::Step(host::Slider& slider, int direction) const {
  const float range = slider.MaxValue() - slider.MinValue();
  float step = range * sliderStep;
  if (slider.WholeNumbers()) step = std::max(1.0f, std::round(step));
  slider.SetValue(slider.Value() + static_cast<float>(direction) * step);
}

void MenuNavigation::OnUpdate() {
  const host::InputDevices* devices = GetEngine().FindService<host::InputDevices>();
  const float x = devices ? devices->GamepadAxisValue(host::GamepadAxis::LeftStickX) : 0.0f;
  const float y = devices ? devices->GamepadAxisValue(host::GamepadAxis::LeftStickY) : 0.0f;
  // A push counts once, on crossing half way: 0.3 to 0.6 is a step, 0.6 to 0.9 is not.
  const bool stickUp = y >= 0.5f && stickY_ < 0.5f, stickDown = y <= -0.5f && stickY_ > -0.5f;
  const bool stickLeft = x <= -0.5f && stickX_ > -0.5f, stickRight = x >= 0.5f && stickX_ < 0.5f;
  // Stored before the early return, so a stick already held when this menu regains the keys is not
  // taken for a new push.
  stickX_ = x;
  stickY_ = y;
  if (!devices || items.empty() || !TakesKeys()) return;
  auto key = [&](host::Key k) { return devices->KeyState(k).wentDown; };
  auto pad = [&](host::GamepadButton b) { return devices->GamepadButtonState(b).wentDown; };
  // An item that went away (Continue once the save is gone) gives up the selection.
  if (selected_ >= 0 && !Usable(selected_)) Select(-1);
  // Opposite directions in the same frame cancel to 0.
  const int vertical = (key(host::Key::DownArrow) || pad(host::GamepadButton::DpadDown) || stickDown ? 1 : 0) -
                       (key(host::Key::UpArrow) || pad(host::GamepadButton::DpadUp) || stickUp ? 1 : 0);
  const int horizontal = (key(host::Key::RightArrow) || pad(host::GamepadButton::DpadRight) || stickRight ? 1 : 0) -
                         (key(host::Key::LeftArrow) || pad(host::GamepadButton::DpadLeft) || stickLeft ? 1 : 0);
  const bool press =
      key(host::Key::Enter) || key(host::Key::NumpadEnter) || key(host::Key::Space) || pad(host::GamepadButton::South);
  if (selected_ < 0) {
    // With nothing selected, the first input only picks an item; a press does not click it yet.
    if (vertical != 0 || horizontal != 0 || press) SelectFirst();
    return;
  }
  // Vertical input wins over horizontal, and it is the way off a slider, where left and right
  // change the value.
  if (vertical != 0) {
    Move(vertical);
  } else if (horizontal != 0) {
    if (auto* slider = dynamic_cast<host::Slider*>(items[static_cast<size_t>(selected_)].Get()))
      Step(*slider, horizontal);
    else
      Move(horizontal);
  }
  // A slider has nothing to press.
  if (press)
    if (auto* button = dynamic_cast<host::Button*>(items[static_cast<size_t>(selected_)].Get())) button->Click();
}

HOST_REGISTER(MenuNavigation) {
  type.Base<host::Component>()
      .Field("items", &MenuNavigation::items)
      .Field("firstSelected", &MenuNavigation::firstSelected)
      .Field("sliderStep", &MenuNavigation::sliderStep);
}
