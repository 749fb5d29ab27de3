#include "game/world/Door.h"

#include "host/registry/TypeBuilder.h"

HOST_REGISTER(Door) {
  type.Base<host::Component>().Field("lockedMessage", &Door::lockedMessage).Field("isOpen", &Door::isOpen);
}
