#include "game/world/GraveManager.h"

#include "host/registry/TypeBuilder.h"

HOST_REGISTER(GraveManager) {
  type.Base<host::Component>().Field("visitMessages", &GraveManager::visitMessages)
      .Field("desecrationMessage", &GraveManager::desecrationMessage);
}
