/*
 * Default reference lookup throws with the wanted type's name and an empty path, which enclosing
 * readers extend.
 */
#include "host/registry/JsonReadContext.h"

#include <nlohmann/json.hpp>

#include "host/registry/JsonReadError.h"
#include "host/registry/TypeInfo.h"

namespace host {

Object* JsonReadContext::ResolveReference(const nlohmann::json&, const TypeInfo& wanted) {
  throw JsonReadError("references to objects (" + wanted.Name() + ") cannot be resolved here");
}

}  // namespace host
