/*
 * Registers the ray hit struct as "RaycastHit" and binds its five fields to the names given here
 * as strings.
 */
#include "host/physics/RaycastHit.h"

#include "host/physics/Collider.h"
#include "host/registry/TypeBuilder.h"

HOST_REGISTER_NAMED(host::RaycastHit, "RaycastHit") {
  type.Field("collider", &host::RaycastHit::collider)
      .Field("object", &host::RaycastHit::object)
      .Field("point", &host::RaycastHit::point)
      .Field("normal", &host::RaycastHit::normal)
      .Field("distance", &host::RaycastHit::distance);
}
