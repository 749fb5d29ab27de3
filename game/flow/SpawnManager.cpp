/*
 * Moves the player to the spawn point when DayManager raises initialiseDay or F10 is pressed.
 * SpawnPlayer uses the player and controller that OnStart looks up, so a tagged player must have
 * been found before the first respawn.
 */
#include "game/flow/SpawnManager.h"

#include "game/GameSingleton.h"
#include "game/flow/DayManager.h"
#include "host/Engine.h"
#include "host/Transform.h"
#include "host/input/InputDevices.h"
#include "host/physics/CharacterController.h"
#include "host/registry/TypeBuilder.h"
#include "input/ModalScreen.h"

void SpawnManager::OnCreate() { ClaimSingleton(instance, *this); }

void SpawnManager::OnEnable() { DayManager::initialiseDay.Add(this, &SpawnManager::SpawnPlayer); }

void SpawnManager::OnDisable() { DayManager::initialiseDay.Remove(this, &SpawnManager::SpawnPlayer); }

void SpawnManager::OnStart() {
  host::SceneObject* found = GetEngine().FindWithTag("Player");
  // Replaces whatever the scene put in these fields; without an object tagged "Player" both become
  // null.
  player = found;
  controller = found ? found->GetComponent<host::CharacterController>() : nullptr;
}

void SpawnManager::OnUpdate() {
  // The debug respawn moves the player in the world: not while a screen holds the game.
  const auto* devices = GetEngine().FindService<host::InputDevices>();
  if (devices && devices->KeyState(host::Key::F10).wentDown && !ModalScreen::WorldInputBlocked(GetEngine()))
    SpawnPlayer();
}

void SpawnManager::SpawnPlayer() {
  // The controller is off while the transform is written, so it does not interfere with the jump,
  // and comes back only once position and rotation are both set.
  controller->SetEnabled(false);
  player->GetTransform().SetPosition(spawn->Position());
  player->GetTransform().SetRotation(spawn->Rotation());
  controller->SetEnabled(true);
}

HOST_REGISTER(SpawnManager) {
  type.Base<host::Component>()
      .StaticField("instance", &SpawnManager::instance)
      .Field("player", &SpawnManager::player)
      .Field("controller", &SpawnManager::controller)
      .Field("spawn", &SpawnManager::spawn)
      .Method("SpawnPlayer", &SpawnManager::SpawnPlayer);
}
