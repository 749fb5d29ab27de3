/*
 * Gathers the field's stalks once at creation and switches their use on or off as a group, with
 * the new-day event switching them on.
 */
#include "game/world/WheatManager.h"

#include "game/GameSingleton.h"
#include "game/flow/DayManager.h"
#include "game/world/ObjectGroup.h"
#include "host/Transform.h"
#include "host/audio/AudioClip.h"
#include "host/registry/TypeBuilder.h"

void WheatManager::OnCreate() {
  // Children added after this point are not in the list, so EnableWheat and DisableWheat do not
  // reach them.
  wheatObjects = ChildObjects(GetTransform());
  ClaimSingleton(instance, *this);
}

void WheatManager::OnEnable() { DayManager::initialiseDay.Add(this, &WheatManager::EnableWheat); }

// Must name the same object and method as the Add in OnEnable, so that the pair cancels out.
void WheatManager::OnDisable() { DayManager::initialiseDay.Remove(this, &WheatManager::EnableWheat); }

void WheatManager::EnableWheat() { SetInteractable(wheatObjects, true); }

void WheatManager::DisableWheat() { SetInteractable(wheatObjects, false); }

HOST_REGISTER(WheatManager) {
  type.Base<host::Component>()
      .StaticField("instance", &WheatManager::instance)
      .Field("wheatObjects", &WheatManager::wheatObjects)
      .Field("wheatHarvestClip", &WheatManager::wheatHarvestClip)
      .Field("wheatVolume", &WheatManager::wheatVolume)
      .Method("EnableWheat", &WheatManager::EnableWheat)
      .Method("DisableWheat", &WheatManager::DisableWheat);
}
