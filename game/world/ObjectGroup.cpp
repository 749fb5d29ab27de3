/*
 * Gathers a parent's children into a list and switches their Interactables together. Objects that
 * are gone or carry no Interactable are passed over, so a group may be mixed.
 */
#include "game/world/ObjectGroup.h"

#include "game/player/Interactable.h"
#include "host/Transform.h"

ObjectGroup ChildObjects(const host::Transform& parent) {
  ObjectGroup children;
  for (host::Transform* child : parent.Children()) children.emplace_back(&child->GetOwner());
  return children;
}

void SetInteractable(const ObjectGroup& group, bool open) {
  for (const auto& object : group)
    if (object && !object->IsDestroyed())
      if (auto* interactable = object->GetComponent<Interactable>()) interactable->canInteract = open;
}
