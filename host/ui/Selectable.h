#pragma once

#include "host/Ref.h"
#include "host/ui/ColorBlock.h"
#include "host/ui/Graphic.h"
#include "host/ui/PointerReceiver.h"

namespace host {

// Visual state of a control.
enum class SelectionState {
  Normal,
  Highlighted,  // the pointer is over it, or the keyboard or a gamepad has it selected
  Pressed,      // pressed and the pointer is over it
  Disabled,     // not interactable
};

// Base of the controls the pointer works (Button, Slider): whether it answers at all, its state
// under the pointer, and the tint that state gives its target graphic (the Graphic on its own
// object when none is set).
class Selectable : public PointerReceiver {
 public:
  ColorBlock colors;
  Ref<Graphic> targetGraphic;

  bool IsInteractable() const { return interactable_; }
  void SetInteractable(bool interactable);
  SelectionState State() const;
  // Selected by the keyboard or a gamepad (a menu's navigation): shows as Highlighted.
  void SetSelected(bool selected);
  bool IsSelected() const { return selected_; }
  // The graphic that shows the state, or null.
  Graphic* TargetGraphic() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerEnter(const PointerEvent&) override;
  void OnPointerExit(const PointerEvent&) override;
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;

 protected:
  // Active, enabled and interactable.
  bool CanUse() const { return interactable_ && IsActiveAndEnabled(); }
  void RefreshTint();

 private:
  bool interactable_ = true;
  bool hovered_ = false;
  bool pressed_ = false;
  bool selected_ = false;
};

}  // namespace host
