#include "game/player/Interactable.h"

#include "host/registry/TypeBuilder.h"

HOST_REGISTER(Interactable) {
  type.Base<host::Component>().Field("hoverMessage", &Interactable::hoverMessage)
      .Field("hoverMessage1", &Interactable::hoverMessage1)
      .Field("interactMessage", &Interactable::interactMessage);
}
