/*
 * Derives a control's visual state from a few flags and pushes the matching colour to its target
 * graphic. The setters and pointer callbacks change one flag and then call RefreshTint, which
 * works the tint out afresh from State. Enabling applies the tint, and disabling turns it back to
 * white.
 */
#include "host/ui/Selectable.h"

#include "host/registry/TypeBuilder.h"

HOST_REGISTER_NAMED(host::ColorBlock, "ColorBlock") {
  using host::ColorBlock;
  type.Field("normalColor", &ColorBlock::normalColor)
      .Field("highlightedColor", &ColorBlock::highlightedColor)
      .Field("pressedColor", &ColorBlock::pressedColor)
      .Field("disabledColor", &ColorBlock::disabledColor)
      .Field("colorMultiplier", &ColorBlock::colorMultiplier);
}

HOST_REGISTER_ENUM_NAMED(host::SelectionState, "SelectionState",
                         {{"Normal", host::SelectionState::Normal},
                          {"Highlighted", host::SelectionState::Highlighted},
                          {"Pressed", host::SelectionState::Pressed},
                          {"Disabled", host::SelectionState::Disabled}});

HOST_REGISTER_NAMED(host::Selectable, "Selectable") {
  using host::Selectable;
  type.Base<host::PointerReceiver>()
      .Abstract()
      .Property("interactable", &Selectable::IsInteractable, &Selectable::SetInteractable)
      .Field("colors", &Selectable::colors)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Property("state", &Selectable::State);
}

namespace host {

void Selectable::SetInteractable(bool interactable) {
  interactable_ = interactable;
  RefreshTint();
}

void Selectable::SetSelected(bool selected) {
  selected_ = selected;
  RefreshTint();
}

SelectionState Selectable::State() const {
  // The order sets the priority: not interactable beats everything. A press dragged off the
  // control stops showing as Pressed but does so again when the pointer returns, because pressed_
  // lasts until release or disabling.
  if (!interactable_) return SelectionState::Disabled;
  if (pressed_ && hovered_) return SelectionState::Pressed;
  if (hovered_ || selected_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Graphic* Selectable::TargetGraphic() const {
  if (Graphic* graphic = targetGraphic.Get()) return graphic;
  return GetOwner().GetComponent<Graphic>();
}

// Assigning to colors or targetGraphic directly does not run this; the new values show at the next
// refresh.
void Selectable::RefreshTint() {
  Graphic* graphic = TargetGraphic();
  if (!graphic) return;
  Color tint = colors.normalColor;
  switch (State()) {
    case SelectionState::Normal: tint = colors.normalColor; break;
    case SelectionState::Highlighted: tint = colors.highlightedColor; break;
    case SelectionState::Pressed: tint = colors.pressedColor; break;
    case SelectionState::Disabled: tint = colors.disabledColor; break;
  }
  float m = colors.colorMultiplier;
  // The multiplier scales alpha as well: a multiplier of 2 turns the default disabled alpha of 0.5
  // into 1.
  graphic->SetTint({tint.r * m, tint.g * m, tint.b * m, tint.a * m});
}

void Selectable::OnEnable() { RefreshTint(); }

void Selectable::OnDisable() {
  // Pointer flags are dropped so that a later enable does not start out hovered or pressed;
  // selected_ is kept.
  hovered_ = false;
  pressed_ = false;
  if (Graphic* graphic = TargetGraphic()) graphic->SetTint({1.0f, 1.0f, 1.0f, 1.0f});
}

void Selectable::OnPointerEnter(const PointerEvent&) {
  hovered_ = true;
  RefreshTint();
}

void Selectable::OnPointerExit(const PointerEvent&) {
  hovered_ = false;
  RefreshTint();
}

void Selectable::OnPointerDown(const PointerEvent&) {
  pressed_ = true;
  RefreshTint();
}

void Selectable::OnPointerUp(const PointerEvent&) {
  pressed_ = false;
  RefreshTint();
}

}  // namespace host
