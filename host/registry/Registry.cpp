/*
 * Add indexes each type by name, by C++ type when it has one and, for object classes, in a list of
 * candidates. Lookups read those indexes without a lock, so Add must not overlap them. RuntimeType
 * tries the exact class first, then scans the candidates and remembers the result.
 */
#include "host/registry/Registry.h"

#include <stdexcept>
#include <typeinfo>

#include "host/Object.h"

namespace host {

// Built on first call, so a static registration in any source file finds it ready.
Registry& Registry::Global() {
  // Never destroyed: objects destroyed at exit may still ask for their type.
  static Registry* const registry = new Registry();
  return *registry;
}

const TypeInfo* Registry::FindType(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::RuntimeType(const Object& object) const {
  const std::type_index exact(typeid(object));
  if (auto it = byCppType_.find(exact); it != byCppType_.end()) return it->second;
  std::lock_guard lock(derivedMutex_);
  if (auto it = derivedCache_.find(exact); it != derivedCache_.end()) return it->second;
  // An unregistered class: the deepest registered class it is an instance of.
  const TypeInfo* best = nullptr;
  // With B deriving from A, an instance of both yields B in either registration order.
  for (const TypeInfo* type : objectTypes_)
    if (type->IsInstance(object) && (!best || type->DerivesFrom(*best))) best = type;
  // A null result is cached too.
  derivedCache_.emplace(exact, best);
  return best;
}

std::vector<const MemberInfo*> Registry::StaticMembersWithAttribute(std::string_view attribute) const {
  std::vector<const MemberInfo*> found;
  for (const TypeInfo* type : types_)
    for (const MemberInfo* member : type->Members())
      if (member->IsStatic() && member->HasAttribute(attribute)) found.push_back(member);
  return found;
}

void Registry::Add(const TypeInfo& type) {
  const std::string name = type.Name();
  // Checked first, so a duplicate name leaves every index unchanged.
  if (!byName_.emplace(name, &type).second) throw std::logic_error("type name '" + name + "' is registered twice");
  if (type.CppType()) byCppType_.emplace(std::type_index(*type.CppType()), &type);
  if (type.IsObject()) objectTypes_.push_back(&type);
  types_.push_back(&type);
  std::lock_guard lock(derivedMutex_);
  // The new type may be a deeper match than a cached answer.
  derivedCache_.clear();
}

}  // namespace host
