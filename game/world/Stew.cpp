#include "game/world/Stew.h"

#include "host/registry/TypeBuilder.h"

HOST_REGISTER(Stew) {
  type.Base<host::Component>().Field("earlyText", &Stew::earlyText)
      .Field("pigPileText", &Stew::pigPileText);
}
