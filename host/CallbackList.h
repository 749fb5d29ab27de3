#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/Ref.h"
#include "host/registry/JsonIO.h"
#include "host/registry/Value.h"

namespace host {

class Logger;
class MemberInfo;
class CallbackList;
template <>
struct JsonIO<CallbackList>;

// An ordered list of calls set up in a scene: target object or component, a public method and at
// most one fixed argument. Raising it calls each through the registry.
class CallbackList {
 public:
  struct Call {
    Ref<Object> target;
    std::string method;
    std::optional<Value> argument;  // fixed argument; without one a one-parameter method gets the raiser's
  };

  // Adds a call; throws std::invalid_argument when the target's type has no such method or the
  // argument does not fit it.
  void Add(Object& target, std::string method, std::optional<Value> argument = std::nullopt);
  void Clear() { calls_.clear(); }
  size_t Count() const { return calls_.size(); }
  const std::vector<Call>& Calls() const { return calls_; }

  // Calls each in order on a snapshot. Gone targets are skipped; a failing call is logged to `log`
  // and the rest still run. `dynamicArgument` goes to one-parameter methods without a fixed argument.
  void Invoke(Logger& log, const Value& dynamicArgument = Value()) const;

  // The method a call names on its target's runtime type, checked against its argument.
  static const MemberInfo& Resolve(const Object& target, const std::string& method,
                                   const std::optional<Value>& argument, bool argumentFromRaiser);

 private:
  friend struct JsonIO<CallbackList>;
  std::vector<Call> calls_;
};

template <>
struct JsonIO<CallbackList> {
  // [{"target": "id", "component": "Type", "method": "Name", "argument": value}, ...]
  static void Read(CallbackList& out, const nlohmann::json& j, JsonReadContext& context);
  // The same form; the target's reference entry gives "target" (its "ref") and "component". A fixed
  // argument is written when it is a bool, number, string or object reference (else JsonWriteError).
  static nlohmann::json Write(const CallbackList& value, JsonWriteContext& context);
};

}  // namespace host
