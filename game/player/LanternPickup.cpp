#include "game/player/LanternPickup.h"

#include "host/registry/TypeBuilder.h"

HOST_REGISTER(LanternPickup) {
  type.Base<host::Component>().Field("cantPickUpMessage", &LanternPickup::cantPickUpMessage);
}
