/*
 * Registers the translators' common base as abstract, below the host's object type.
 */
#include "translation/Translator.h"

#include "host/registry/TypeBuilder.h"

HOST_REGISTER(Translator) { type.Base<host::Object>().Abstract(); }
