#include "game/creatures/PigAI.h"

#include "host/registry/TypeBuilder.h"

HOST_REGISTER(PigAI) {
  type.Base<host::Component>()
      .Field("theChosenOne", &PigAI::theChosenOne)
      .Field("activated", &PigAI::activated);
}
