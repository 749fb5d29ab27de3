/*
 * Turns a passed trigger volume solid, records the pass in ObjectiveManager and a second later
 * enables the volume that shows the message.
 */
#include "game/creatures/PigmanAwakener.h"

#include "game/flow/ObjectiveManager.h"
#include "game/presentation/HUDController.h"
#include "host/physics/Collider.h"
#include "host/registry/TypeBuilder.h"

void PigmanAwakener::OnTriggerExit(host::Collider&) {
  thisCollider = GetComponent<host::Collider>();
  thisCollider->SetTrigger(false);
  CallLater("EnableMessageTrigger", 1.0f);
  // From this point GameSave::CanSaveNow refuses, so the game is not saved once the gate counts as
  // opened.
  ObjectiveManager::instance->farmGateOpened = true;
}

void PigmanAwakener::EnableMessageTrigger() { messageTrigger->SetEnabled(true); }

void PigmanAwakener::OnTriggerEnter(host::Collider&) {
  // On the way through the first time messageTrigger is still off, so nothing is shown; the
  // message needs the delayed EnableMessageTrigger to have run.
  if (messageTrigger && messageTrigger->Enabled()) HUDController::instance->ShowMessage("No turning back now");
}

HOST_REGISTER(PigmanAwakener) {
  type.Base<host::Component>()
      .Field("thisCollider", &PigmanAwakener::thisCollider)
      .Field("messageTrigger", &PigmanAwakener::messageTrigger)
      .Method("EnableMessageTrigger", &PigmanAwakener::EnableMessageTrigger);
}
