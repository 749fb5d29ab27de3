/*
 * Opens a closed door when a collider enters after the day's objectives are done, then deactivates
 * its own object so the scare cannot repeat.
 */
#include "game/creatures/DoorOpenScare.h"

#include "game/flow/ObjectiveManager.h"
#include "game/world/Door.h"
#include "host/SceneObject.h"
#include "host/physics/Collider.h"
#include "host/registry/TypeBuilder.h"

void DoorOpenScare::OnTriggerEnter(host::Collider&) {
  if (!ObjectiveManager::instance->ObjectivesDone() || doorScript->isOpen) return;
  doorScript->ToggleDoor();
  GetOwner().SetActive(false);
}

HOST_REGISTER(DoorOpenScare) { type.Base<host::Component>().Field("doorScript", &DoorOpenScare::doorScript); }
