/*
 * Registers Scene as a host object whose name can be reached through the registry.
 */
#include "translation/Scene.h"

#include "host/registry/TypeBuilder.h"

HOST_REGISTER(Scene) { type.Base<host::Object>().Field("name", &Scene::name); }
