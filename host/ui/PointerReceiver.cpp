/*
 * Registers the receiver base as abstract, with no fields.
 */
#include "host/ui/PointerReceiver.h"

#include "host/registry/TypeBuilder.h"

HOST_REGISTER_NAMED(host::PointerReceiver, "PointerReceiver") { type.Base<host::Component>().Abstract(); }
