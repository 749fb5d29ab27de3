#pragma once

#include <optional>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Transform.h"
#include "input/PlayerInput.h"

class Interactable;

// The player's use of the world: every frame a ray from the camera finds the interactable under the
// crosshair (its hover text goes to the HUD), and the interact button uses it.
class Interaction : public host::Component, public host::Updates {
 public:
  // Length of the ray in world units.
  float interactRange = 3.0f;
  // The camera (the object tagged "MainCamera"), found when created.
  host::Ref<host::Transform> playerCamera;
  // Own copy of the action asset, made when created; enabled and disabled with the component.
  std::optional<PlayerInput> controls;
  // The object whose hover text is shown and which a use reaches; none while nothing usable is hit.
  host::Ref<Interactable> currentInteractable;
  // The interact button went down this frame (on-screen E or the action map's Interact).
  bool interactInput = false;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void FindTarget();
  void MakeCurrent(Interactable& target);
  void ClearTarget();
};
