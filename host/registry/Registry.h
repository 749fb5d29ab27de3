#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "host/registry/MemberInfo.h"
#include "host/registry/TypeInfo.h"
#include "host/registry/TypeOf.h"
#include "host/registry/Value.h"

namespace host {

class Object;

// The process-wide list of registered classes and enums, in registration order (the order in which
// the static registrations ran). Types are added by HOST_REGISTER / HOST_REGISTER_ENUM only, during
// static initialisation; every query is safe after that.
class Registry {
 public:
  static Registry& Global();

  // Registered class or enum of that name, or null.
  const TypeInfo* FindType(std::string_view name) const;
  // Registered classes and enums, in registration order.
  const std::vector<const TypeInfo*>& Types() const { return types_; }
  // The most derived registered type of `object` (its exact type when registered, else the most
  // derived registered base); null only when not even host::Object is registered.
  const TypeInfo* RuntimeType(const Object& object) const;
  // Static members (any kind) carrying `attribute`, in registration order, then declaration order.
  std::vector<const MemberInfo*> StaticMembersWithAttribute(std::string_view attribute) const;

  // Adds a type whose registration has run; throws std::logic_error for a name used twice.
  void Add(const TypeInfo& type);

 private:
  Registry() = default;

  std::vector<const TypeInfo*> types_;
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
  };

  std::unordered_map<std::string, const TypeInfo*, NameHash, std::equal_to<>> byName_;
  std::unordered_map<std::type_index, const TypeInfo*> byCppType_;
  std::vector<const TypeInfo*> objectTypes_;
  mutable std::mutex derivedMutex_;
  mutable std::unordered_map<std::type_index, const TypeInfo*> derivedCache_;
};

}  // namespace host
