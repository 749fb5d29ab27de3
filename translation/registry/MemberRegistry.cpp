/*
 * Answers questions about types, members and values by forwarding them to the engine's type
 * descriptions, and adds its own rules where references, containers and plain values need
 * different handling. A caller usually finds a member by name or by mark, checks its kind and
 * access, then reads or writes it through a value that supplies the instance. Containers take a
 * second path: a predicate tells which kind a value is, and the matching length, element, key or
 * item calls follow. Those calls don't repeat the test, so the predicate has to come first. The
 * class keeps no mutable state.
 */
#include "translation/registry/MemberRegistry.h"

#include <stdexcept>

#include "host/Component.h"
#include "host/SceneObject.h"
#include "host/registry/Registry.h"

namespace {

// The instance pointer a member access needs: the object of a reference, the storage of a value.
void* InstanceOf(const host::Value& object) {
  if (object.IsReference()) return object.AsObject();
  // The cast is needed because Read and Write share this helper through a const reference. For
  // Write the caller's value is itself non-const, so its storage may be changed through the
  // pointer.
  return const_cast<void*>(object.Address());
}

// Gives null for none and for references, which makes the container predicates answer false for
// both. A plain value such as a number still yields its type, so callers must go on to test what
// that type is.
const host::TypeInfo* ContainerType(const host::Value& object) {
  if (object.IsNull() || object.IsReference()) return nullptr;
  return object.Type();
}

}  // namespace

std::string MemberRegistry::DisplayName(const host::TypeInfo& type) { return type.Name(); }
bool MemberRegistry::IsText(const host::TypeInfo& type) { return type.IsString(); }
bool MemberRegistry::IsValueType(const host::TypeInfo& type) { return type.IsValueType(); }
bool MemberRegistry::IsArray(const host::TypeInfo& type) { return type.IsArray(); }
const host::TypeInfo* MemberRegistry::ElementType(const host::TypeInfo& type) {
  // Lists get null here too, although the engine type can report an element type for them;
  // IsStringList therefore asks the type directly.
  return type.IsArray() ? type.ElementType() : nullptr;
}
int MemberRegistry::Rank(const host::TypeInfo& type) { return type.IsArray() ? type.Rank() : 0; }
const std::vector<const host::TypeInfo*>& MemberRegistry::TypeArguments(const host::TypeInfo& type) {
  return type.TypeArguments();
}
bool MemberRegistry::DerivesFrom(const host::TypeInfo& type, const host::TypeInfo& base) {
  return type.DerivesFrom(base);
}

bool MemberRegistry::IsInstanceOf(const host::Value& object, const host::TypeInfo& type) {
  // None must be ruled out first, since the last line dereferences the type. A reference is judged
  // by the object it points to, any other value by its own type.
  if (object.IsNull()) return false;
  if (object.IsReference()) return type.IsInstance(*object.AsObject());
  return object.Type()->DerivesFrom(type);
}

bool MemberRegistry::IsAbstract(const host::TypeInfo& type) { return type.IsAbstract(); }

const host::MemberInfo* MemberRegistry::InstanceMember(const host::TypeInfo& type, std::string_view name) {
  return type.FindInstanceMember(name, true);
}

const host::MemberInfo* MemberRegistry::StaticMember(const host::TypeInfo& type, std::string_view name) {
  return type.FindStaticMember(name, true);
}

std::vector<const host::MemberInfo*> MemberRegistry::MarkedStaticMembers() {
  return StaticMembersMarked(kTranslateMark);
}

std::vector<const host::MemberInfo*> MemberRegistry::StaticMembersMarked(std::string_view mark) {
  return host::Registry::Global().StaticMembersWithAttribute(mark);
}

MemberRegistry::Kind MemberRegistry::KindOf(const host::MemberInfo& member) {
  switch (member.Kind()) {
    case host::MemberKind::Field: return Kind::Field;
    case host::MemberKind::Property: return Kind::Property;
    // Lookups by name can also return methods and events, which end up here as Other.
    default: return Kind::Other;
  }
}

const host::TypeInfo& MemberRegistry::DeclaredType(const host::MemberInfo& member) { return member.DeclaredType(); }
bool MemberRegistry::IsConstant(const host::MemberInfo& member) { return member.IsConstant(); }
bool MemberRegistry::CanRead(const host::MemberInfo& member) { return member.CanRead(); }
bool MemberRegistry::CanWrite(const host::MemberInfo& member) { return member.CanWrite(); }
std::string MemberRegistry::DisplayText(const host::MemberInfo& member) { return member.DisplayText(); }

host::Value MemberRegistry::Read(const host::MemberInfo& member, const host::Value& object) {
  // For a static member the object is not looked at, so it may be none.
  return member.Get(member.IsStatic() ? nullptr : InstanceOf(object));
}

void MemberRegistry::Write(const host::MemberInfo& member, host::Value& object, const host::Value& value) {
  // If the object is a copied struct, the change lands in that copy only; the caller must write
  // the struct back to whatever holds it.
  member.Set(member.IsStatic() ? nullptr : InstanceOf(object), value);
}

const host::TypeInfo* MemberRegistry::RuntimeType(const host::Value& object) { return object.Type(); }

std::string MemberRegistry::DisplayText(const host::Value& object) {
  // This test protects the type dereference further down, which has no null check of its own.
  if (object.IsNull()) return "";
  if (object.IsReference()) {
    host::Object* target = object.AsObject();
    // A reference without type information still gets a usable label, "Object".
    const std::string type = object.Type() ? object.Type()->Name() : "Object";
    // A component is identified through the scene object that owns it, while a scene object uses
    // its own name. Other objects show just their type.
    if (auto* component = dynamic_cast<host::Component*>(target))
      return type + " on '" + component->GetOwner().name + "'";
    if (auto* sceneObject = dynamic_cast<host::SceneObject*>(target)) return type + " '" + sceneObject->name + "'";
    return type;
  }
  const host::TypeInfo& type = *object.Type();
  // Containers are shown by type name, for example "List<string>", so a message does not depend on
  // their contents.
  if (type.IsSequence() || type.IsDictionary()) return type.Name();
  return object.ToString();
}

bool MemberRegistry::IsArrayObject(const host::Value& object) {
  const host::TypeInfo* type = ContainerType(object);
  return type && type->IsArray();
}

size_t MemberRegistry::ArrayLength(const host::Value& array) { return array.Length(); }
std::vector<size_t> MemberRegistry::ArrayDimensions(const host::Value& array) { return array.Dimensions(); }

host::Value MemberRegistry::GetArrayElement(const host::Value& array, std::span<const size_t> index) {
  return array.GetElement(index);
}

void MemberRegistry::SetArrayElement(host::Value& array, std::span<const size_t> index, const host::Value& value) {
  array.SetElement(index, value);
}

bool MemberRegistry::IsStringList(const host::Value& object) {
  const host::TypeInfo* type = ContainerType(object);
  // The element type is checked for null before it is asked whether it is a string.
  return type && type->IsList() && type->ElementType() && type->ElementType()->IsString();
}

size_t MemberRegistry::ListCount(const host::Value& list) { return list.Length(); }
host::Value MemberRegistry::GetListElement(const host::Value& list, size_t index) { return list.GetElement(index); }
void MemberRegistry::SetListElement(host::Value& list, size_t index, const host::Value& value) {
  list.SetElement(index, value);
}

// Dictionaries count as enumerable too, so a caller that wants their values and not just their
// keys must also ask IsDictionaryObject.
bool MemberRegistry::IsEnumerable(const host::Value& object) {
  const host::TypeInfo* type = ContainerType(object);
  return type && (type->IsSequence() || type->IsDictionary());
}

std::vector<host::Value> MemberRegistry::Items(const host::Value& object) {
  // Requires a value for which IsEnumerable is true: for none or a reference the pointer is null
  // and is dereferenced unchecked.
  const host::TypeInfo& type = *ContainerType(object);
  if (type.IsDictionary()) return object.Keys();
  std::vector<host::Value> items;
  const std::vector<size_t> dims = object.Dimensions();
  const size_t length = object.Length();
  items.reserve(length);
  // One index tuple serves the whole loop, as each pass overwrites every position.
  std::vector<size_t> index(dims.size(), 0);
  for (size_t flat = 0; flat < length; ++flat) {
    size_t rest = flat;
    // Turns the flat position into an index tuple, last dimension first, so the last index varies
    // fastest. With dimensions 2 and 3, flat 4 gives 4 % 3 = 1 and rest 1, then 1 % 2 = 1, so the
    // tuple is (1, 1). The condition compares before it decrements, which lets the unsigned
    // counter stop after dimension 0.
    for (size_t d = dims.size(); d-- > 0;) {
      index[d] = rest % dims[d];
      rest /= dims[d];
    }
    items.push_back(object.GetElement(index));
  }
  return items;
}

bool MemberRegistry::IsDictionaryObject(const host::Value& object) {
  const host::TypeInfo* type = ContainerType(object);
  return type && type->IsDictionary();
}

std::vector<host::Value> MemberRegistry::DictionaryKeys(const host::Value& dictionary) { return dictionary.Keys(); }
std::vector<host::Value> MemberRegistry::DictionaryValues(const host::Value& dictionary) { return dictionary.Values(); }

host::Value MemberRegistry::GetDictionaryValue(const host::Value& dictionary, const host::Value& key) {
  return dictionary.Get(key);
}

void MemberRegistry::SetDictionaryValue(host::Value& dictionary, const host::Value& key, const host::Value& value) {
  dictionary.Set(key, value);
}

std::vector<const host::TypeInfo*> MemberRegistry::ConcreteSubclasses(const host::TypeInfo& base) {
  return base.ConcreteSubclasses();
}

// The caller becomes the owner of the new object, unlike the type and member pointers returned
// elsewhere, which stay with the engine.
std::unique_ptr<host::Object> MemberRegistry::Create(const host::TypeInfo& type) { return type.Create(); }
