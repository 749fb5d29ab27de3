#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/SceneObject.h"

namespace host {
class Image;
}

// The panel of on-screen controls (joystick, touch pad, buttons). The HUD, the notes and the items
// show and hide the controls through it; it registers itself with the mobile input manager when made.
// Those calls decide which controls may be shown; the panel's canvas is drawn (and takes touches)
// only while touch is the active input, so a keyboard, mouse or gamepad player sees none of them.
class UIController : public host::Component, public host::Updates {
 public:
  // The controls are shown (the last isOpen given to ShowOrClose_AllUI).
  bool IsActive_InputUI = false;
  host::Ref<host::SceneObject> Button_E;
  host::Ref<host::SceneObject> Button_G;
  host::Ref<host::SceneObject> Button_R;
  // The item-use button: shown only while an item is carried.
  host::Ref<host::SceneObject> Button_Mouse0;
  host::Ref<host::SceneObject> Button_跳跃;
  host::Ref<host::SceneObject> Button_Pause;
  host::Ref<host::SceneObject> TouchPad;
  // The fire button: shown only once the handgun is carried.
  host::Ref<host::SceneObject> Button_左键;
  host::Ref<host::SceneObject> Joystick;
  host::Ref<host::SceneObject> Button_Escape;
  host::Ref<host::SceneObject> Explode_Btn;
  host::Ref<host::SceneObject> Run_Btn;
  // Fill and outline of the Run button, recoloured by the mobile input manager.
  host::Ref<host::Image> runImage;
  host::Ref<host::Image> runImage_outline;
  bool isPickItem = false;
  bool isCanShoot = false;
  host::Ref<host::SceneObject> tipText;

  // Shows or hides the controls; with isOpen_E the interact button is left as it is. The last two
  // flags have no effect.
  void ShowOrClose_AllUI(bool isOpen, bool isOpen_E, bool isControl_R, bool OtherEscape);
  // Shows or hides the item-use button (Button_Mouse0).
  void ShowOrClose_R_Btn(bool isOpen);
  void ShowOrClose_Explode_Btn(bool isOpen);
  // Shows the fire button.
  void Show_左键();
  // Hides the tip text.
  void ShowTip();
  void HideTipText();
  // Hides the tip while a full-screen page covers the view and brings it back after (unless ShowTip
  // dismissed it meanwhile).
  void CoverTip(bool covered);
  // The panel is drawn: touch is the active input (or the run has no input devices).
  bool Drawn() const { return drawn_; }

  void OnCreate() override;
  void OnUpdate() override;

 private:
  // Draws the panel's canvas when touch is the active input.
  void FollowActiveDevice();

  bool drawn_ = true;
  bool tipCovered_ = false;
};
