/*
 * Turns a use of the key into a flag on ItemManager, then destroys the key's own object.
 */
#include "game/player/ChestKey.h"

#include "game/player/ItemManager.h"
#include "host/Engine.h"
#include "host/registry/TypeBuilder.h"

void ChestKey::PickUpKey() {
  ItemManager::instance->hasChestKey = true;
  GetEngine().Destroy(GetOwner());
}

HOST_REGISTER(ChestKey) { type.Base<host::Component>().Method("PickUpKey", &ChestKey::PickUpKey); }
