/*
 * Registers the marker component with its base type and nothing else.
 */
#include "game/creatures/PigGibs.h"

#include "host/registry/TypeBuilder.h"

HOST_REGISTER(PigGibs) { type.Base<host::Component>(); }
