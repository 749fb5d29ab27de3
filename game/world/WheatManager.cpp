#include "game/world/WheatManager.h"

#include "game/GameSingleton.h"
#include "game/flow/DayManager.h"
#include "game/player/Interactable.h"
#include "host/Transform.h"
#include "host/audio/AudioClip.h"
#include "host/registry/TypeBuilder.h"

void WheatManager::OnCreate() {
  wheatObjects.clear();
  for (size_t i = 0; i < GetTransform().ChildCount(); ++i)
    wheatObjects.emplace_back(&GetTransform().GetChild(i)->GetOwner());
  ClaimSingleton(instance, *this);
}

void WheatManager::OnEnable() { DayManager::initialiseDay.Add(this, &WheatManager::EnableWheat); }

void WheatManager::OnDisable() { DayManager::initialiseDay.Remove(this, &WheatManager::EnableWheat); }

void WheatManager::EnableWheat() { SetUsable(true); }

void WheatManager::DisableWheat() { SetUsable(false); }

void WheatManager::SetUsable(bool usable) {
  for (const auto& stalk : wheatObjects)
    if (stalk && !stalk->IsDestroyed())
      if (auto* interactable = stalk->GetComponent<Interactable>()) interactable->canInteract = usable;
}

HOST_REGISTER(WheatManager) {
  type.Base<host::Component>()
      .StaticField("instance", &WheatManager::instance)
      .Field("wheatObjects", &WheatManager::wheatObjects)
      .Field("wheatHarvestClip", &WheatManager::wheatHarvestClip)
      .Field("wheatVolume", &WheatManager::wheatVolume)
      .Method("EnableWheat", &WheatManager::EnableWheat)
      .Method("DisableWheat", &WheatManager::DisableWheat);
}
