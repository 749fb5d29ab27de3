/*
 * Records which side a body left the doorway on and tells the listeners.
 */
#include "game/presentation/IndoorToggler.h"

#include "game/presentation/AmbienceManager.h"
#include "host/Engine.h"
#include "host/registry/TypeBuilder.h"

void IndoorToggler::OnTriggerExit(host::Collider&) {
  GetEngine().LogInfo("indoor state change attempted");
  // Set before the event is raised, so listeners read the new state.
  AmbienceManager::instance->isIndoors = indoorSide;
  indoorStateChanged.Raise();
}

HOST_REGISTER(IndoorToggler) { type.Base<host::Component>().Field("indoorSide", &IndoorToggler::indoorSide); }
