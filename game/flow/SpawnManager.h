#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/SceneObject.h"

namespace host {
class CharacterController;
class Transform;
}  // namespace host

// Puts the player at the spawn point at the start of every day (and on F10, a debug respawn, in play only:
// not under a screen that takes the input).
class SpawnManager : public host::Component, public host::Updates {
 public:
  static inline host::Ref<SpawnManager> instance;

  // The object tagged "Player" and its character controller, found before the first frame.
  host::Ref<host::SceneObject> player;
  host::Ref<host::CharacterController> controller;
  host::Ref<host::Transform> spawn;

  // Moves the player to the spawn point's position and rotation (velocity and look are kept).
  void SpawnPlayer();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnUpdate() override;
};
