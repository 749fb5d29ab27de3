/*
 * Registers the TranslatorType values under their names with the host.
 */
#include "translation/TranslatorType.h"

#include "host/registry/TypeBuilder.h"

HOST_REGISTER_ENUM(TranslatorType, {{"Runtime", TranslatorType::Runtime}, {"Resources", TranslatorType::Resources}});
