/*
 * Hides one door object, shows another and closes the Interactable of the one now showing.
 * ChangeDoorState relies on both objects being set and on the second carrying an Interactable.
 */
#include "game/world/FarmhandsDoor.h"

#include "game/GameSingleton.h"
#include "game/player/Interactable.h"
#include "host/registry/TypeBuilder.h"

void FarmhandsDoor::OnCreate() { ClaimSingleton(instance, *this); }

void FarmhandsDoor::ChangeDoorState() {
  doorState1->SetActive(false);
  doorState2->SetActive(true);
  doorState2->GetComponent<Interactable>()->canInteract = false;
}

HOST_REGISTER(FarmhandsDoor) {
  type.Base<host::Component>()
      .StaticField("instance", &FarmhandsDoor::instance)
      .Field("doorState1", &FarmhandsDoor::doorState1)
      .Field("doorState2", &FarmhandsDoor::doorState2)
      .Method("ChangeDoorState", &FarmhandsDoor::ChangeDoorState);
}
