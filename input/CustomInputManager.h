#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "host/Ref.h"
#include "host/input/InputActionEventData.h"
#include "input/SingletonMono.h"

namespace host {
class InputMappingPlayer;
class InputMappingService;
}  // namespace host

class UIController;

// The one place the game reads the input-mapping service: every frame it polls a fixed set of actions
// of player `playerId` into plain fields, follows three buttons through input events to keep held
// flags, and toggles running on each release of "Run". Survives scene loads (one instance).
class CustomInputManager : public SingletonMono<CustomInputManager>, public host::Updates {
 public:
  // The on-screen control panel; set by the first panel created while it is empty.
  host::Ref<UIController> UIMgr;
  int playerId = 0;
  bool Runing = false;
  glm::vec3 moveVector{0.0f};
  glm::vec2 rotateVector{0.0f};
  bool E键_Btn_OnClick = false;
  bool E键_Btn_OnClick_Up = false;
  bool 鼠标左键_按下 = false;
  bool 鼠标左键_长按 = false;
  bool 鼠标左键_松开 = false;
  bool R键_Btn_OnClick = false;
  bool G键_Btn_OnClick = false;
  bool Pause_Btn_OnClick = false;
  bool Space_Btn_OnClick = false;
  bool Escape_Btn_OnClick = false;
  bool 引爆_Btn_OnClick = false;
  bool E键_Btn_Pressed = false;
  bool R键_Btn_Pressed = false;

  // The on-screen control panel of the input manager, or null without either (desktop scenes may
  // leave the panel out).
  static UIController* Panel();

  // The mapping player read, or null while the service is absent or not ready, or has no such player.
  host::InputMappingPlayer* player() const;
  glm::vec3 DirectionInput_Move() const { return moveVector; }
  // The look axes, doubled.
  glm::vec2 DirectionInput_Rotate() const { return rotateVector * 2.0f; }
  bool E键_点击() const { return E键_Btn_OnClick; }
  bool R键_点击() const { return R键_Btn_OnClick; }
  bool G键_点击() const { return G键_Btn_OnClick; }
  bool R键_长按() const { return R键_Btn_Pressed; }
  bool E键_长按() const { return E键_Btn_Pressed; }
  bool 跳跃_点击() const { return Space_Btn_OnClick; }
  bool 暂停_点击() const { return Pause_Btn_OnClick; }

  // The poll: overwrites the axis and went-down/went-up fields from the player's actions.
  void GetInput();

  // Input-event handlers (the event data is not used).
  void GetButtonPressed_E(host::InputActionEventData data);
  void GetButtonRelease_E(host::InputActionEventData data);
  void GetButtonPressed_R(host::InputActionEventData data);
  void GetButtonRelease_R(host::InputActionEventData data);
  void GetButtonPressed_Mouse0(host::InputActionEventData data);
  void GetButtonRelease_Mouse0(host::InputActionEventData data);
  // Toggles running and recolours the panel's Run button.
  void GetButtonPressed_Run(host::InputActionEventData data);

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  host::InputMappingService* Service() const;
};
