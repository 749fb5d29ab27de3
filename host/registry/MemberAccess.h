#pragma once

#include <nlohmann/json_fwd.hpp>

namespace host {

class JsonReadContext;
class JsonWriteContext;
class Value;

// How one member is reached; implemented by the templates in TypeBuilder.h. Instances are
// pointers to the declaring type (ignored by static members). Failures throw std::invalid_argument
// (or JsonReadError) without naming the member; MemberInfo adds that.
class MemberAccess {
 public:
  virtual ~MemberAccess() = default;
  virtual Value Get(void* instance) const;
  virtual void Set(void* instance, const Value& value) const;
  // Address of a field's storage (the Ref itself for Ref fields), null for other members.
  virtual void* Address(void* instance) const;
  virtual Value Invoke(void* instance, const Value& argument) const;
  virtual void ReadJson(void* instance, const nlohmann::json& j, JsonReadContext& context) const;
  // A field's value as JSON (JsonIO<T>::Write).
  virtual nlohmann::json WriteJson(void* instance, JsonWriteContext& context) const;
  // A method's argument read from JSON as a value of the parameter type.
  virtual Value ReadJsonArgument(const nlohmann::json& j, JsonReadContext& context) const;
};

}  // namespace host
