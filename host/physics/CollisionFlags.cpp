/*
 * Registers the single flags by name; a combination such as Sides | Below, which is 5, has no name
 * of its own.
 */
#include "host/physics/CollisionFlags.h"

#include "host/registry/TypeBuilder.h"

HOST_REGISTER_ENUM_NAMED(host::CollisionFlags, "CollisionFlags",
                         {{"None", host::CollisionFlags::None},
                          {"Sides", host::CollisionFlags::Sides},
                          {"Above", host::CollisionFlags::Above},
                          {"Below", host::CollisionFlags::Below}});
