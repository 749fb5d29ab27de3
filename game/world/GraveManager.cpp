#include "game/world/GraveManager.h"

#include "game/GameSingleton.h"
#include "host/registry/TypeBuilder.h"

void GraveManager::OnCreate() { ClaimSingleton(instance, *this); }

// The dug-up look and the graveyard volume arrive with the graves themselves.
void GraveManager::ChangeGraveStates() {}

HOST_REGISTER(GraveManager) {
  type.Base<host::Component>().Field("visitMessages", &GraveManager::visitMessages)
      .Field("desecrationMessage", &GraveManager::desecrationMessage)
      .StaticField("instance", &GraveManager::instance)
      .Method("ChangeGraveStates", &GraveManager::ChangeGraveStates);
}
