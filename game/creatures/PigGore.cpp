#include "game/creatures/PigGore.h"

#include "host/registry/TypeBuilder.h"

HOST_REGISTER(PigGore) {
  type.Base<host::Component>().Field("lookText", &PigGore::lookText)
      .Field("earlyText", &PigGore::earlyText);
}
