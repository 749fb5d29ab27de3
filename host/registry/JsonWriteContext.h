#pragma once

#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>

namespace host {

class Object;

// A value that has no JSON form (a float that is not finite, an object nobody can name).
class JsonWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What writing JSON needs from its caller: a name for each object a reference points at, in the
// form its JsonReadContext reads back ({"ref": ...}, {"asset": ...}, {"prefab": ...}).
class JsonWriteContext {
 public:
  virtual ~JsonWriteContext() = default;

  // The reference entry naming `object`. The base version knows no objects and throws JsonWriteError.
  virtual nlohmann::json WriteReference(const Object& object);
};

}  // namespace host
