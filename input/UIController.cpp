/*
 * Shows and hides the on-screen controls on two separate levels: the active flag of each control,
 * set by the ShowOrClose calls, and the panel's canvas, set from the active input device on
 * creation and on each update. Neither level changes the other, so a control shown while a gamepad
 * is in use appears once touch becomes the active input. The tip has its own small state: CoverTip
 * remembers whether it was the one that hid the tip, and ShowTip clears that memory.
 */
#include "input/UIController.h"

#include "host/Engine.h"
#include "host/registry/TypeBuilder.h"
#include "host/input/InputDevices.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "input/CustomInputManager.h"

namespace {

// Scene values may leave a control out; a missing one is skipped.
void SetShown(const host::Ref<host::SceneObject>& object, bool shown) {
  if (host::SceneObject* target = object.Get()) target->SetActive(shown);
}

}  // namespace

void UIController::OnCreate() {
  // The first panel registers; a later one does so only once the earlier panel is gone.
  host::Ref<CustomInputManager> manager = CustomInputManager::Instance();
  if (manager && !manager->UIMgr) manager->UIMgr = this;
  // Also done here, so the canvas and Drawn() already match the device before the first update.
  FollowActiveDevice();
}

void UIController::OnUpdate() { FollowActiveDevice(); }

void UIController::FollowActiveDevice() {
  const host::InputDevices* devices = GetEngine().FindService<host::InputDevices>();
  drawn_ = !devices || devices->ActiveDevice() == host::ActiveInput::Touch;
  // Compared first, so the canvas is switched only on a change and not on every update.
  if (host::Canvas* canvas = GetComponent<host::Canvas>(); canvas && canvas->Enabled() != drawn_)
    canvas->SetEnabled(drawn_);
}

void UIController::CoverTip(bool covered) {
  // A repeated covering call must stop here: the tip is hidden by then, so reading its state again
  // would clear the flag and the tip would not come back.
  if (covered == tipCovered_) return;
  host::SceneObject* tip = tipText.Get();
  if (covered) {
    // Stays false when the tip was already hidden; the later uncovering call then returns early
    // and doesn't show it.
    tipCovered_ = tip && tip->ActiveSelf();
    if (tipCovered_) tip->SetActive(false);
  } else {
    if (tip) tip->SetActive(true);
    tipCovered_ = false;
  }
}

void UIController::ShowOrClose_AllUI(bool isOpen, bool isOpen_E, bool, bool) {
  GetEngine().LogNote(std::string("操作页面：isOpen=") + (isOpen ? "True" : "False"));
  if (!isOpen_E) SetShown(Button_E, isOpen);
  SetShown(Button_G, isOpen);
  SetShown(Button_R, isOpen);
  SetShown(Button_Pause, isOpen);
  SetShown(TouchPad, isOpen);
  SetShown(Joystick, isOpen);
  SetShown(Run_Btn, isOpen);
  IsActive_InputUI = isOpen;
  // These two buttons also need their own flag: with isPickItem false, opening all controls hides
  // Button_Mouse0 even if ShowOrClose_R_Btn(true) had just shown it.
  SetShown(Button_Mouse0, isOpen && isPickItem);
  SetShown(Button_左键, isOpen && isCanShoot);
}

void UIController::ShowOrClose_R_Btn(bool isOpen) { SetShown(Button_Mouse0, isOpen); }

void UIController::ShowOrClose_Explode_Btn(bool isOpen) { SetShown(Explode_Btn, isOpen); }

void UIController::Show_左键() { SetShown(Button_左键, true); }

void UIController::ShowTip() {
  SetShown(tipText, false);
  // Without this, a CoverTip(false) that comes later would show the dismissed tip again.
  tipCovered_ = false;
}

void UIController::HideTipText() {}

HOST_REGISTER(UIController) {
  type.Base<host::Component>()
      .Field("IsActive_InputUI", &UIController::IsActive_InputUI)
      .Field("Button_E", &UIController::Button_E)
      .Field("Button_G", &UIController::Button_G)
      .Field("Button_R", &UIController::Button_R)
      .Field("Button_Mouse0", &UIController::Button_Mouse0)
      .Field("Button_跳跃", &UIController::Button_跳跃)
      .Field("Button_Pause", &UIController::Button_Pause)
      .Field("TouchPad", &UIController::TouchPad)
      .Field("Button_左键", &UIController::Button_左键)
      .Field("Joystick", &UIController::Joystick)
      .Field("Button_Escape", &UIController::Button_Escape)
      .Field("Explode_Btn", &UIController::Explode_Btn)
      .Field("Run_Btn", &UIController::Run_Btn)
      .Field("runImage", &UIController::runImage)
      .Field("runImage_outline", &UIController::runImage_outline)
      .Field("isPickItem", &UIController::isPickItem)
      .Field("isCanShoot", &UIController::isCanShoot)
      .Field("tipText", &UIController::tipText)
      .Method("ShowOrClose_R_Btn", &UIController::ShowOrClose_R_Btn)
      .Method("ShowOrClose_Explode_Btn", &UIController::ShowOrClose_Explode_Btn)
      .Method("Show_左键", &UIController::Show_左键)
      .Method("ShowTip", &UIController::ShowTip)
      .Method("HideTipText", &UIController::HideTipText);
}
