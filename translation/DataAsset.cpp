/*
 * Registers DataAsset as an abstract type derived from host::Object.
 */
#include "translation/DataAsset.h"

#include "host/registry/TypeBuilder.h"

HOST_REGISTER(DataAsset) { type.Base<host::Object>().Abstract(); }
