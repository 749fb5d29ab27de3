#include "game/player/LanternPickup.h"

#include "game/GameSingleton.h"
#include "game/player/ItemManager.h"
#include "game/presentation/HUDController.h"
#include "host/Engine.h"
#include "host/registry/TypeBuilder.h"

void LanternPickup::OnCreate() { ClaimSingleton(instance, *this); }

void LanternPickup::PickUpLantern() {
  if (!canPickUp) {
    HUDController::instance->ShowMessage(cantPickUpMessage);
    return;
  }
  pickedUpLantern = true;
  ItemManager::instance->PickUpItem(2);
  // Gone from the world, but kept (inactive) so that `instance` and pickedUpLantern stay readable
  // for the doors of the last night.
  GetOwner().SetActive(false);
}

HOST_REGISTER(LanternPickup) {
  type.Base<host::Component>()
      .StaticField("instance", &LanternPickup::instance)
      .Field("cantPickUpMessage", &LanternPickup::cantPickUpMessage)
      .Field("canPickUp", &LanternPickup::canPickUp)
      .Field("pickedUpLantern", &LanternPickup::pickedUpLantern)
      .Method("PickUpLantern", &LanternPickup::PickUpLantern);
}
