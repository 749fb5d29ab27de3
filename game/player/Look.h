#pragma once

#include <optional>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Transform.h"
#include "input/PlayerInput.h"

// Turns the player body about the vertical axis and tilts the camera, from the look axes of the mobile
// input manager. Other parts switch it off and on through lookEnabled (it switches itself on before
// its first frame). The sensitivity is kept in the settings store.
class Look : public host::Component, public host::LateUpdates {
 public:
  static inline host::Ref<Look> instance;
  // Settings key of the look sensitivity.
  static constexpr const char* SensitivityKey = "MouseSensitivity";

  // The player's "invert vertical look" (the setting InvertY, read before the first frame).
  bool invertY = false;
  // Master switch: the view does not change while false.
  bool lookEnabled = false;
  // Own copy of the action asset, made when created; only enabled and disabled with the component.
  std::optional<PlayerInput> controls;
  // The camera (the object tagged "MainCamera", a child of the body), found when created.
  host::Ref<host::Transform> playerCamera;
  // Look sensitivity: degrees per second for a full raw axis are mouseSens * 6.
  float mouseSens = 20.0f;
  // Pitch limit in degrees, both ways.
  float lookLimit = 90.0f;
  // Camera pitch in degrees; positive tilts the view down.
  float rotationX = 0.0f;
  // Body yaw in degrees (not wrapped).
  float rotationY = 0.0f;

  // Sets the sensitivity, stores it under SensitivityKey (saved at once) and shows it on the HUD.
  void ChangeMouseSens(float sens);

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnLateUpdate() override;
};
