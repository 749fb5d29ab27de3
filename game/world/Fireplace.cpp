/*
 * Keeps the lit flag, the flames object and the hover number in step; Initialise and ToggleFire
 * each write all three.
 */
#include "game/world/Fireplace.h"

#include "game/flow/DayManager.h"
#include "game/flow/ObjectiveManager.h"
#include "game/player/Interactable.h"
#include "game/presentation/HUDController.h"
#include "host/registry/TypeBuilder.h"

// Initialise writes through this reference, so it has to be found before the first new-day event.
void Fireplace::OnCreate() { interactable = GetComponent<Interactable>(); }

void Fireplace::OnEnable() { DayManager::initialiseDay.Add(this, &Fireplace::Initialise); }

void Fireplace::OnDisable() { DayManager::initialiseDay.Remove(this, &Fireplace::Initialise); }

void Fireplace::Initialise() {
  fire->SetActive(false);
  lit = false;
  interactable->messageId = 0;
}

void Fireplace::ToggleFire() {
  if (ObjectiveManager::instance->finalDayObjectives) {
    HUDController::instance->ShowMessage("Now's not the time...");
    return;
  }
  // Holds the state before the flip: an unlit fire gives false, so the message becomes 1 and the
  // flames go on.
  const bool wasLit = lit;
  lit = !lit;
  interactable->messageId = wasLit ? 0 : 1;
  fire->SetActive(!wasLit);
}

HOST_REGISTER(Fireplace) {
  type.Base<host::Component>()
      .Field("interactable", &Fireplace::interactable)
      .Field("fire", &Fireplace::fire)
      .Field("lit", &Fireplace::lit)
      .Method("ToggleFire", &Fireplace::ToggleFire)
      .Method("Initialise", &Fireplace::Initialise);
}
