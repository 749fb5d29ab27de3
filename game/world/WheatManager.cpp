#include "game/world/WheatManager.h"

#include "game/GameSingleton.h"
#include "game/player/Interactable.h"
#include "host/Transform.h"
#include "host/registry/TypeBuilder.h"

void WheatManager::OnCreate() {
  wheatObjects.clear();
  for (size_t i = 0; i < GetTransform().ChildCount(); ++i)
    wheatObjects.emplace_back(&GetTransform().GetChild(i)->GetOwner());
  ClaimSingleton(instance, *this);
}

void WheatManager::DisableWheat() {
  for (const auto& stalk : wheatObjects)
    if (stalk)
      if (auto* interactable = stalk->GetComponent<Interactable>()) interactable->canInteract = false;
}

HOST_REGISTER(WheatManager) {
  type.Base<host::Component>()
      .StaticField("instance", &WheatManager::instance)
      .Field("wheatObjects", &WheatManager::wheatObjects)
      .Method("DisableWheat", &WheatManager::DisableWheat);
}
