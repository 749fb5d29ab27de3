#pragma once

#include <cstdint>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"

namespace host {
class Button;
}  // namespace host
class MenuStack;

// Lets the keyboard and a gamepad work a menu of buttons: Up and Down (the d-pad, the left stick)
// move the selection along `buttons` (skipping those not shown or not usable), Enter, Space or the
// gamepad's A press the selected one (drawn larger and highlighted); the first of these keys only selects
// `firstSelected`. Left and Right move as Up and Down do (a row of answers). Of several menus up at once the one that
// came up last takes the keys (a question over the main menu; the engine's MenuStack keeps their order, and without one
// each menu takes them), and none does while the options screen is open, as it has keys of its own.
class MenuNavigation : public host::Component, public host::Updates {
 public:
  // The menu's buttons, top to bottom (scene value).
  std::vector<host::Ref<host::Button>> buttons;
  // The button the first key selects (a question can start on its safe answer).
  int firstSelected = 0;

  // Index in `buttons` of the selected one, or -1.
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

  // The selected button is drawn this much larger (a tint alone hardly shows on the dark buttons).
  static constexpr float kSelectedScale = 1.12f;

  MenuStack* stack_ = nullptr;  // the engine's, from OnEnable
  int selected_ = -1;
  float stickY_ = 0.0f;
  std::uint64_t enabledFrame_ = 0;
};
