/*
 * Measures a path along its corners and registers its status values under their own names.
 */
#include "host/navigation/NavMeshPath.h"

#include <glm/geometric.hpp>

#include "host/registry/TypeBuilder.h"

namespace host {

float NavMeshPath::Length() const {
  float length = 0.0f;
  // Starts at the second corner and looks back, so a path with one corner also has length 0.
  for (size_t i = 1; i < corners.size(); ++i) length += glm::length(corners[i] - corners[i - 1]);
  return length;
}

}  // namespace host

HOST_REGISTER_ENUM_NAMED(host::NavMeshPathStatus, "NavMeshPathStatus",
                         {{"PathComplete", host::NavMeshPathStatus::Complete},
                          {"PathPartial", host::NavMeshPathStatus::Partial},
                          {"PathInvalid", host::NavMeshPathStatus::Invalid}});
