#include "game/world/GravePile.h"

#include "host/registry/TypeBuilder.h"

HOST_REGISTER(GravePile) {
  type.Base<host::Component>().Field("investigateMessage", &GravePile::investigateMessage)
      .Field("investigateMessage2", &GravePile::investigateMessage2);
}
