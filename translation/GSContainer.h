#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "host/registry/MemberInfo.h"
#include "host/registry/TypeInfo.h"
#include "host/registry/TypeOf.h"
#include "host/registry/Value.h"

namespace host {
class Logger;
}

// A getter/setter pair bound to one string slot: a field or property of one object, one element of
// an array or list, or one value of a dictionary. Refers to its source without owning it; made by
// the packing walk and dropped once the slot is written back. A failed read or write is logged to the
// log it is made with, which must outlive it.
class GSContainer {
 public:
  // Reads the slot from the source (none for a static member).
  using Getter = std::function<host::Value(host::Value& source)>;
  // Writes a new value into the slot of the source.
  using Setter = std::function<void(host::Value& source, const host::Value& value)>;

  // Called with every new container when set; nothing sets it in the game.
  static inline std::function<void(GSContainer&)> OnCreated;

  // The instance field or property `memberName` of the source's run-time type (declared or
  // inherited, public or not). std::invalid_argument when the type has no such member.
  GSContainer(host::Logger& log, host::Value source, std::string_view memberName);
  // The static field or property `memberName` of `type`. std::invalid_argument when there is none.
  GSContainer(host::Logger& log, const host::TypeInfo& type, std::string_view memberName);
  // A static member.
  GSContainer(host::Logger& log, const host::MemberInfo& member);
  // `member` of the source. Members that are neither fields nor properties read none and ignore writes.
  GSContainer(host::Logger& log, host::Value source, const host::MemberInfo& member);
  // The general form: `getterText` and `setterText` describe the accessors in log lines.
  GSContainer(host::Logger& log, host::Value source, Getter getter, Setter setter, std::string getterText,
              std::string setterText);

  const host::Value& Source() const { return source_; }
  // The bound member, or null for an element or dictionary value.
  const host::MemberInfo* Info() const { return info_; }

  // The slot's value, or none when reading fails (the failure is logged).
  host::Value GetValue();
  // Writes `value`; a failure is logged and the slot keeps its old value.
  void SetValue(const host::Value& value);
  // The slot's value when it is not none and is exactly a T; otherwise T's default and false.
  template <class T>
  bool TryGet(T& out);

  // "Source: <source>, Info: <member>".
  std::string ToString() const;

 private:
  GSContainer(host::Logger& log, host::Value source, const host::MemberInfo* info, Getter getter, Setter setter,
              std::string getterText, std::string setterText);
  void Fail(const char* accessor, const std::string& accessorText, const std::string& error) const;

  host::Logger* log_;
  host::Value source_;
  const host::MemberInfo* info_ = nullptr;
  Getter getter_;
  Setter setter_;
  std::string getterText_;
  std::string setterText_;
};

template <class T>
bool GSContainer::TryGet(T& out) {
  const host::Value value = GetValue();
  if (!value.IsNull() && value.Type() == &host::TypeOf<T>()) {
    out = value.To<T>();
    return true;
  }
  out = T{};
  return false;
}
