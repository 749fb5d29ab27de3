/*
 * Stores calls as target, method name and optional fixed argument, and raises them through the
 * type registry. Add and the JSON reader both check a call with Resolve before storing it, and
 * Invoke resolves it again when it runs. A target that no longer exists is skipped both when
 * raising and when writing. The JSON form names targets through the context's scene references, so
 * a written list can be read back against a scene.
 */
#include "host/CallbackList.h"

#include <stdexcept>

#include "host/SceneObject.h"
#include "host/platform/Logger.h"
#include "host/registry/Registry.h"
#include "host/registry/TypeBuilder.h"

namespace host {

// Looks the method up on the target's runtime type, so a method of the derived class is found
// through an Object reference. The result is a non-static member whose parameter count fits the
// argument; a mismatch throws std::invalid_argument. With argumentFromRaiser true, a one-parameter
// method without a fixed argument is accepted, since the value arrives when the list is raised.
const MemberInfo& CallbackList::Resolve(const Object& target, const std::string& method,
                                        const std::optional<Value>& argument, bool argumentFromRaiser) {
  const TypeInfo* type = Registry::Global().RuntimeType(target);
  if (!type) throw std::invalid_argument("the target of '" + method + "' has no registered type");
  const MemberInfo* member = type->FindMethod(method);
  if (!member || member->IsStatic()) throw std::invalid_argument(type->Name() + " has no method '" + method + "'");
  if (member->ParameterCount() == 0 && argument)
    throw std::invalid_argument(type->Name() + "." + method + " takes no argument");
  if (member->ParameterCount() == 1 && !argument && !argumentFromRaiser)
    throw std::invalid_argument(type->Name() + "." + method + " needs an argument");
  return *member;
}

void CallbackList::Add(Object& target, std::string method, std::optional<Value> argument) {
  const MemberInfo& member = Resolve(target, method, argument, true);
  // Converted once here, so a stored argument already has the parameter's type when the call is
  // raised.
  if (argument && member.ParameterType()) argument = argument->ConvertTo(*member.ParameterType());
  calls_.push_back({Ref<Object>(&target), std::move(method), std::move(argument)});
}

void CallbackList::Invoke(Logger& log, const Value& dynamicArgument) const {
  // Iterates over a copy, because a callback may change this list; calls added meanwhile wait for
  // the next raise.
  std::vector<Call> snapshot = calls_;
  for (const Call& call : snapshot) {
    Object* target = call.target.Get();
    if (!target) continue;
    try {
      // A method without parameters ignores the raiser's value, and a fixed argument takes
      // precedence over it. For a one-parameter method raised with 5, a stored 3 passes 3, and no
      // stored argument passes 5.
      const MemberInfo& member = Resolve(*target, call.method, call.argument, true);
      if (member.ParameterCount() == 0)
        member.Invoke(target, Value());
      else
        member.Invoke(target, call.argument ? *call.argument : dynamicArgument);
    } catch (const std::exception& error) {
      // The failure is logged inside the loop, so one throwing callback does not stop those after
      // it.
      log.Error("callback " + call.method + " failed: " + error.what());
    }
  }
}

void JsonIO<CallbackList>::Read(CallbackList& out, const nlohmann::json& j, JsonReadContext& context) {
  if (!j.is_array()) throw JsonReadError("expected a list of calls, got " + detail::DescribeJson(j));
  // Filled aside and moved into out at the end, so a bad entry leaves the previous list untouched.
  CallbackList list;
  for (size_t i = 0; i < j.size(); ++i) {
    detail::WithinJsonIndex(i, [&] {
      const nlohmann::json& entry = j[i];
      if (!entry.is_object() || !entry.contains("target") || !entry["target"].is_string() ||
          !entry.contains("method") || !entry["method"].is_string())
        throw JsonReadError("a call needs \"target\" and \"method\" names, got " + detail::DescribeJson(entry));
      // Unknown keys are refused, so a misspelt "argument" is reported instead of being silently
      // dropped.
      for (auto& [key, value] : entry.items())
        if (key != "target" && key != "component" && key != "method" && key != "argument")
          throw JsonReadError("unknown key '" + key + "' in a call");
      nlohmann::json reference = {{"ref", entry["target"]}};
      if (entry.contains("component")) reference["component"] = entry["component"];
      Object* target = context.ResolveReference(reference, TypeOf<Object>());
      if (!target) throw JsonReadError("call target '" + entry["target"].get<std::string>() + "' is missing");
      std::string method = entry["method"].get<std::string>();
      std::optional<Value> argument;
      try {
        // Resolved without the argument, because the member's parameter type must be known before
        // the JSON value can be read.
        const MemberInfo& member = CallbackList::Resolve(*target, method, std::nullopt, true);
        if (entry.contains("argument")) {
          if (member.ParameterCount() == 0) throw std::invalid_argument(member.QualifiedName() + " takes no argument");
          argument = member.ReadJsonArgument(entry["argument"], context);
        }
      } catch (const JsonReadError& error) {
        throw JsonReadError("argument of " + method + ": " + error.what());
      } catch (const std::invalid_argument& error) {
        throw JsonReadError(error.what());
      }
      list.calls_.push_back({Ref<Object>(target), std::move(method), std::move(argument)});
    });
  }
  out = std::move(list);
}

nlohmann::json JsonIO<CallbackList>::Write(const CallbackList& value, JsonWriteContext& context) {
  nlohmann::json out = nlohmann::json::array();
  for (const CallbackList::Call& call : value.calls_) {
    const Object* target = call.target.GetObject();
    if (!target) continue;  // a gone target is skipped when raised, and has no name
    const nlohmann::json reference = context.WriteReference(*target);
    // The file form stores the target by its "ref" name, so an object without one cannot be
    // written.
    if (!reference.is_object() || !reference.contains("ref"))
      throw JsonWriteError("call target of " + call.method + " is not a scene object");
    nlohmann::json entry = {{"target", reference["ref"]}};
    if (reference.contains("component")) entry["component"] = reference["component"];
    entry["method"] = call.method;
    if (call.argument) {
      const Value& argument = *call.argument;
      const TypeInfo* type = argument.Type();
      // References are handled before the type's kind is looked at; a null one is written as JSON
      // null. Further down, real numbers and enums are tested ahead of the general numeric case,
      // whose AsInt64 would drop the fraction of 0.5 or write an enum as a bare number.
      if (argument.IsReference())
        entry["argument"] = argument.IsNull() ? nlohmann::json(nullptr) : context.WriteReference(*argument.AsObject());
      else if (!type)
        entry["argument"] = nullptr;
      else if (type->Kind() == TypeKind::Bool)
        entry["argument"] = argument.AsBool();
      else if (type->Kind() == TypeKind::Float || type->Kind() == TypeKind::Double)
        entry["argument"] = detail::WriteJsonReal(argument.AsDouble());
      else if (type->IsEnum())
        entry["argument"] = detail::WriteJsonEnum(argument.AsInt64(), *type);
      else if (type->IsNumeric())
        entry["argument"] = argument.AsInt64();
      else if (type->IsString())
        entry["argument"] = argument.AsString();
      else
        throw JsonWriteError("argument of " + call.method + " (" + type->Name() + ") has no JSON form here");
    }
    out.push_back(std::move(entry));
  }
  return out;
}

}  // namespace host

HOST_REGISTER_NAMED(host::CallbackList, "CallbackList") {}
