/*
 * Writing a reference throws unless a derived context overrides how objects are named.
 */
#include "host/registry/JsonWriteContext.h"

#include <nlohmann/json.hpp>

namespace host {

nlohmann::json JsonWriteContext::WriteReference(const Object&) {
  throw JsonWriteError("references to objects cannot be written here");
}

}  // namespace host
