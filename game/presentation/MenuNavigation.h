#pragma once

#include <cstdint>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"

namespace host {
class Selectable;
class Slider;
}  // namespace host
class MenuStack;

// Lets the keyboard and a gamepad work a menu of buttons and sliders: Up and Down (the d-pad, the
// left stick) move the selection along `items` (skipping those not shown or not usable), Enter, Space
// or the gamepad's A press the selected button (drawn larger and highlighted); the first of these keys
// only selects `firstSelected`. Left and Right change the selected slider by `sliderStep` of its
// range; on a button they move as Up and Down do (a row of answers). Of several menus up at once the
// one that came up last takes the keys (a question over the main menu; the engine's MenuStack keeps
// their order, and without one each menu takes them), and none does while the options screen is open,
// as it has keys of its own.
class MenuNavigation : public host::Component, public host::Updates {
 public:
  // The menu's buttons and sliders, top to bottom (scene value).
  std::vector<host::Ref<host::Selectable>> items;
  // The item the first key selects (a question can start on its safe answer).
  int firstSelected = 0;
  // What one press of Left or Right moves a slider by, as a share of its range (at least one whole
  // step on a slider of whole numbers).
  float sliderStep = 0.05f;

  // Index in `items` of the selected one, or -1.
  int Selected() const { return selected_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  bool TakesKeys() const;
  bool Usable(int index) const;
  void Select(int index);
  void Move(int step);
  void SelectFirst();
  void Step(host::Slider& slider, int direction) const;

  // The selected item is drawn this much larger (a tint alone hardly shows on the dark buttons).
  static constexpr float kSelectedScale = 1.12f;

  MenuStack* stack_ = nullptr;  // the engine's, from OnEnable
  int selected_ = -1;
  float stickX_ = 0.0f;
  float stickY_ = 0.0f;
  std::uint64_t enabledFrame_ = 0;
};
