/*
 * Opens and closes the graves as a group and offers a second way to earn the visit. The new-day
 * event opens them through EnableGraves, and a visit to a grave closes them all. ChangeGraveStates
 * closes them and arms the trigger instead; OnTriggerEnter then schedules DelayedVisit, which
 * completes the objective.
 */
#include "game/world/GraveManager.h"

#include "game/GameSingleton.h"
#include "game/flow/DayManager.h"
#include "game/flow/ObjectiveManager.h"
#include "game/presentation/HUDController.h"
#include "game/world/Grave.h"
#include "game/world/ObjectGroup.h"
#include "host/Transform.h"
#include "host/physics/Collider.h"
#include "host/registry/TypeBuilder.h"

void GraveManager::OnCreate() {
  graveObjects = ChildObjects(GetTransform());
  if (!ClaimSingleton(instance, *this)) return;
  graveyardCollider = GetComponent<host::Collider>();
}

void GraveManager::OnEnable() { DayManager::initialiseDay.Add(this, &GraveManager::EnableGraves); }

void GraveManager::OnDisable() { DayManager::initialiseDay.Remove(this, &GraveManager::EnableGraves); }

void GraveManager::EnableGraves() { SetInteractable(graveObjects, true); }

void GraveManager::DisableGraves() { SetInteractable(graveObjects, false); }

void GraveManager::ChangeGraveStates() {
  for (const auto& grave : graveObjects)
    if (grave)
      if (auto* look = grave->GetComponent<Grave>()) look->ChangeDugState();
  // EnableGraves would open the graves again, so on the day of the change this has to run after
  // the new-day handler.
  DisableGraves();
  graveyardCollider->SetEnabled(true);
}

void GraveManager::OnTriggerEnter(host::Collider&) {
  // The string matches the method name registered below; rename both together.
  CallLater("DelayedVisit", visitDelay);
  HUDController::instance->ShowMessage(desecrationMessage);
  // Disarming the trigger keeps a second entry from queueing another visit.
  graveyardCollider->SetEnabled(false);
}

void GraveManager::DelayedVisit() { ObjectiveManager::instance->CompleteObjective("visitfamily"); }

HOST_REGISTER(GraveManager) {
  type.Base<host::Component>()
      .StaticField("instance", &GraveManager::instance)
      .Field("graveObjects", &GraveManager::graveObjects)
      .Field("visitMessages", &GraveManager::visitMessages)
      .Field("visitDelay", &GraveManager::visitDelay)
      .Field("desecrationMessage", &GraveManager::desecrationMessage)
      .Field("graveyardCollider", &GraveManager::graveyardCollider)
      .Method("EnableGraves", &GraveManager::EnableGraves)
      .Method("DisableGraves", &GraveManager::DisableGraves)
      .Method("ChangeGraveStates", &GraveManager::ChangeGraveStates)
      .Method("DelayedVisit", &GraveManager::DelayedVisit);
}
