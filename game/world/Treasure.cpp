#include "game/world/Treasure.h"

#include "host/registry/TypeBuilder.h"

HOST_REGISTER(Treasure) {
  type.Base<host::Component>().Field("glockInspectMessage", &Treasure::glockInspectMessage)
      .Field("glockPickupMessage", &Treasure::glockPickupMessage);
}
