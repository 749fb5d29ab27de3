/*
 * Registers the row's data fields; the row has no behaviour, and ControlsPanel fills its label.
 */
#include "game/presentation/ControlsRow.h"

#include "host/registry/TypeBuilder.h"
#include "host/ui/Text.h"

HOST_REGISTER(ControlsRow) {
  type.Base<host::Component>()
      .Field("actions", &ControlsRow::actions)
      .Field("mappingActions", &ControlsRow::mappingActions)
      .Field("value", &ControlsRow::value);
}
