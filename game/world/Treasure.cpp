/*
 * Handles two separate actions, digging up the treasure and examining the handgun in it, with the
 * second one's outcome resting on the engine's settings.
 */
#include "game/world/Treasure.h"

#include "game/flow/GameState.h"
#include "game/player/ItemManager.h"
#include "game/player/PlayerSFX.h"
#include "game/presentation/HUDController.h"
#include "host/Engine.h"
#include "host/audio/AudioClip.h"
#include "host/physics/Collider.h"
#include "host/registry/TypeBuilder.h"

void Treasure::DigTreasure() {
  thisCollider = GetComponent<host::Collider>();
  PlayerSFX::instance->PlaySound(digSound, digVolume);
  dug->SetActive(true);
  // With the collider off, the dug spot no longer stands in front of what the hole reveals.
  thisCollider->SetEnabled(false);
}

void Treasure::InspectGlock() {
  // Without the knowledge kept in the settings, the handgun stays in place and can be examined
  // again; with it, the hasGlock flag replaces the scene object.
  if (!GameState::hasKnowledge(GetEngine().Settings())) {
    HUDController::instance->ShowMessage(glockInspectMessage);
    return;
  }
  HUDController::instance->ShowMessage(glockPickupMessage);
  ItemManager::instance->hasGlock = true;
  GetEngine().Destroy(*glock);
}

HOST_REGISTER(Treasure) {
  type.Base<host::Component>()
      .Field("dug", &Treasure::dug)
      .Field("thisCollider", &Treasure::thisCollider)
      .Field("glockInspectMessage", &Treasure::glockInspectMessage)
      .Field("glockPickupMessage", &Treasure::glockPickupMessage)
      .Field("digSound", &Treasure::digSound)
      .Field("digVolume", &Treasure::digVolume)
      .Field("glock", &Treasure::glock)
      .Method("DigTreasure", &Treasure::DigTreasure)
      .Method("InspectGlock", &Treasure::InspectGlock);
}
