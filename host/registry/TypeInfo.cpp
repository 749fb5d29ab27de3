/*
 * Answers questions about a described type and works on untyped memory of that type, using data
 * and function tables that registration stored in `d_`. Container calls first check that the
 * needed table exists, then turn indices or keys into a slot address, and finally let `Value` read
 * or write that slot. Member searches and derivation tests follow the `base` chain from the most
 * derived type upwards. JSON reading builds on the member search, and composite names and
 * registration state are worked out recursively from the element and argument types.
 */
#include "host/registry/TypeInfo.h"

#include "host/platform/TextExcerpt.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "host/Object.h"
#include "host/registry/ConversionError.h"
#include "host/registry/JsonReadError.h"
#include "host/registry/MemberInfo.h"
#include "host/registry/Registry.h"
#include "host/registry/Value.h"

namespace host {

namespace {

// Formats an index tuple for error messages, so indices 1 and 2 become "[1,2]" and an empty span
// becomes "[]".
std::string IndexText(std::span<const size_t> index) {
  std::string text = "[";
  for (size_t i = 0; i < index.size(); ++i) {
    if (i) text += ',';
    text += std::to_string(index[i]);
  }
  return text + "]";
}

}  // namespace

TypeInfo::TypeInfo(TypeKind kind) { d_.kind = kind; }

// Defined here rather than in the header because destroying `ownedMembers` needs the complete
// `MemberInfo`, which the header only forward-declares.
TypeInfo::~TypeInfo() = default;

std::string TypeInfo::Name() const {
  switch (d_.kind) {
    case TypeKind::Void: return "void";
    case TypeKind::Bool: return "bool";
    case TypeKind::Int: return "int";
    case TypeKind::UInt: return "uint";
    case TypeKind::Int64: return "long";
    case TypeKind::Float: return "float";
    case TypeKind::Double: return "double";
    case TypeKind::String: return "string";
    case TypeKind::Vector2: return "Vector2";
    case TypeKind::Vector3: return "Vector3";
    case TypeKind::Vector4: return "Vector4";
    case TypeKind::Quaternion: return "Quaternion";
    case TypeKind::Color: return "Color";
    case TypeKind::Enum:
    case TypeKind::Class: return d_.name;
    // A rank of r gives r - 1 commas: rank 1 is "int[]" and rank 3 is "int[,,]". Nesting appends
    // outwards, so a vector of rank 2 int arrays is "int[,][]".
    case TypeKind::Array: return d_.element->Name() + "[" + std::string(static_cast<size_t>(d_.rank - 1), ',') + "]";
    case TypeKind::List: return "List<" + d_.typeArguments[0]->Name() + ">";
    case TypeKind::Dictionary:
      return "Dictionary<" + d_.typeArguments[0]->Name() + "," + d_.typeArguments[1]->Name() + ">";
  }
  return d_.name;
}

// Containers have no registration of their own, so the answer is computed on each call and turns
// true once the last class or enum inside them registers. The recursion handles nesting such as a
// list of lists.
bool TypeInfo::IsRegistered() const {
  if (d_.kind == TypeKind::Array) return d_.element->IsRegistered();
  if (d_.kind == TypeKind::List || d_.kind == TypeKind::Dictionary) {
    for (const TypeInfo* argument : d_.typeArguments)
      if (!argument->IsRegistered()) return false;
    return true;
  }
  return d_.registered;
}

bool TypeInfo::IsNumeric() const {
  switch (d_.kind) {
    case TypeKind::Int:
    case TypeKind::UInt:
    case TypeKind::Int64:
    case TypeKind::Float:
    case TypeKind::Double: return true;
    default: return false;
  }
}

// Compares addresses, which is enough because a type has a single TypeInfo. The walk starts at
// this type itself, so a type derives from itself.
bool TypeInfo::DerivesFrom(const TypeInfo& other) const {
  for (const TypeInfo* type = this; type; type = type->d_.base)
    if (type == &other) return true;
  return false;
}

// The type's own `isInstance` test takes precedence when registration supplied one. Otherwise the
// registry looks up the runtime type, and an object whose type it doesn't know counts as no
// instance.
bool TypeInfo::IsInstance(const Object& object) const {
  if (d_.isInstance) return d_.isInstance(object);
  const TypeInfo* runtime = Registry::Global().RuntimeType(object);
  return runtime && runtime->DerivesFrom(*this);
}

// Linear search in which the first entry wins if a name occurs twice. The result is a copy, so it
// doesn't depend on the attribute list.
std::optional<std::string> TypeInfo::Attribute(std::string_view name) const {
  for (const auto& [key, value] : d_.attributes)
    if (key == name) return value;
  return std::nullopt;
}

// When several enumerators share a value, the one declared first supplies the name. The pointer
// refers into `enumEntries`, so it is valid only while that vector stays unchanged; null means no
// enumerator has the value.
const std::string* TypeInfo::EnumName(std::int64_t value) const {
  for (const EnumEntry& entry : d_.enumEntries)
    if (entry.value == value) return &entry.name;
  return nullptr;
}

std::optional<std::int64_t> TypeInfo::EnumValue(std::string_view name) const {
  for (const EnumEntry& entry : d_.enumEntries)
    if (entry.name == name) return entry.value;
  return std::nullopt;
}

// The accessor is set when the TypeInfo is made, so this works for an enum whose registration
// hasn't run. Only the kind of type is checked: `address` must really hold this enum.
std::int64_t TypeInfo::ReadEnum(const void* address) const {
  Require(d_.enumRead != nullptr, "an enum");
  return d_.enumRead(address);
}

void TypeInfo::WriteEnum(void* address, std::int64_t value) const {
  Require(d_.enumWrite != nullptr, "an enum");
  d_.enumWrite(address, value);
}

// The message gives the first reason that applies: abstract is tested before the missing
// constructor, so an abstract class is reported as abstract even though it may lack a constructor
// too.
std::unique_ptr<Object> TypeInfo::Create() const {
  if (!d_.create)
    throw std::logic_error(Name() + " cannot be created" +
                           (d_.abstract ? " (abstract)"
                            : d_.object ? " (no default constructor)"
                                        : " (not an object)"));
  return d_.create();
}

std::unique_ptr<Object> TypeInfo::Clone(const Object& original) const {
  if (!d_.clone) throw std::logic_error(Name() + " cannot be copied");
  return d_.clone(original);
}

Value TypeInfo::DefaultValue() const { return Value::MakeDefault(*this); }

// Returns the nearest declaration, whatever its kind, so a member on this type hides one with the
// same name on a base. With `includeInherited` false the loop step yields null and the search ends
// after this type.
const MemberInfo* TypeInfo::FindMember(std::string_view name, bool includeInherited) const {
  for (const TypeInfo* type = this; type; type = includeInherited ? type->d_.base : nullptr) {
    auto it = type->d_.membersByName.find(name);
    if (it != type->d_.membersByName.end()) return it->second;
  }
  return nullptr;
}

// The filter is applied at each level instead of to the result of FindMember. A static member of
// the derived type therefore doesn't hide an instance member of the same name on a base: the
// search passes over it and continues upwards.
const MemberInfo* TypeInfo::FindInstanceMember(std::string_view name, bool includeInherited) const {
  for (const TypeInfo* type = this; type; type = includeInherited ? type->d_.base : nullptr) {
    auto it = type->d_.membersByName.find(name);
    if (it != type->d_.membersByName.end() && !it->second->IsStatic()) return it->second;
  }
  return nullptr;
}

const MemberInfo* TypeInfo::FindStaticMember(std::string_view name, bool includeInherited) const {
  for (const TypeInfo* type = this; type; type = includeInherited ? type->d_.base : nullptr) {
    auto it = type->d_.membersByName.find(name);
    if (it != type->d_.membersByName.end() && it->second->IsStatic()) return it->second;
  }
  return nullptr;
}

// A field or property with this name on a derived type is passed over as well, so a base method
// behind it can still be found.
const MemberInfo* TypeInfo::FindMethod(std::string_view name, bool includeInherited) const {
  for (const TypeInfo* type = this; type; type = includeInherited ? type->d_.base : nullptr) {
    auto it = type->d_.membersByName.find(name);
    if (it != type->d_.membersByName.end() && it->second->Kind() == MemberKind::Method) return it->second;
  }
  return nullptr;
}

// Scans the whole registry, since types link only to their base and not to their subclasses.
// Abstract types in between are left out, but concrete types below them are found because
// DerivesFrom follows the full chain.
std::vector<const TypeInfo*> TypeInfo::ConcreteSubclasses() const {
  std::vector<const TypeInfo*> found;
  for (const TypeInfo* type : Registry::Global().Types())
    if (type != this && !type->IsAbstract() && type->DerivesFrom(*this)) found.push_back(type);
  return found;
}

// Guards the function tables, which are null for types of other kinds. Asking an int for its count
// gives "operation needs a dictionary, not int".
void TypeInfo::Require(bool ok, const char* what) const {
  if (!ok) throw std::invalid_argument("operation needs " + std::string(what) + ", not " + Name());
}

size_t TypeInfo::Length(const void* container) const {
  Require(d_.arrayOps != nullptr, "an array or list");
  return d_.arrayOps->length(container);
}

std::vector<size_t> TypeInfo::Dimensions(const void* container) const {
  Require(d_.arrayOps != nullptr, "an array or list");
  // Lists store rank 0 but still have one length, hence the minimum of 1. The vector must have its
  // full size before the call, because the table function writes through a bare pointer and can't
  // see how much room there is.
  std::vector<size_t> dims(static_cast<size_t>(std::max(d_.rank, 1)));
  d_.arrayOps->dimensions(container, dims.data());
  return dims;
}

void TypeInfo::Resize(void* container, std::span<const size_t> dims) const {
  Require(d_.arrayOps != nullptr, "an array or list");
  const size_t rank = static_cast<size_t>(std::max(d_.rank, 1));
  // The table function reads as many lengths as the rank from a bare pointer, so a shorter span
  // has to be rejected before the call.
  if (dims.size() != rank)
    throw std::out_of_range(Name() + " needs " + std::to_string(rank) + " lengths, got " + std::to_string(dims.size()));
  d_.arrayOps->resize(container, dims.data());
}

// Turns one index per dimension into a row-major position, with the last index varying fastest.
// For lengths 2x3, index [1,2] gives 0 * 2 + 1 = 1, then 1 * 3 + 2 = 5, the last of six elements.
// Any length of zero makes every index out of range.
size_t TypeInfo::FlatIndex(const void* container, std::span<const size_t> index) const {
  const std::vector<size_t> dims = Dimensions(container);
  if (index.size() != dims.size())
    throw std::out_of_range(Name() + " needs " + std::to_string(dims.size()) + " indices, got " +
                            std::to_string(index.size()));
  size_t flat = 0;
  for (size_t d = 0; d < dims.size(); ++d) {
    if (index[d] >= dims[d]) {
      std::string lengths;
      for (size_t e = 0; e < dims.size(); ++e) {
        if (e) lengths += 'x';
        lengths += std::to_string(dims[e]);
      }
      throw std::out_of_range("index " + IndexText(index) + " is outside " + Name() + " of " + lengths);
    }
    flat = flat * dims[d] + index[d];
  }
  return flat;
}

Value TypeInfo::GetElement(void* container, std::span<const size_t> index) const {
  // Besides checking the bounds, this call rejects types that aren't sequences, through
  // Dimensions. It must come before `arrayOps` is dereferenced below.
  const size_t flat = FlatIndex(container, index);
  return Value::ReadSlot(d_.arrayOps->element(container, flat), *d_.element, d_.elementIsReference);
}

Value TypeInfo::GetElement(void* container, std::initializer_list<size_t> index) const {
  return GetElement(container, Span(index));
}

void TypeInfo::SetElement(void* container, std::span<const size_t> index, const Value& value) const {
  const size_t flat = FlatIndex(container, index);
  try {
    Value::WriteSlot(d_.arrayOps->element(container, flat), *d_.element, d_.elementIsReference, value);
  } catch (const ConversionError& error) {
    throw ConversionError(Name() + " element " + IndexText(index) + ": " + error.what());
  }
}

size_t TypeInfo::Count(const void* dictionary) const {
  Require(d_.dictionaryOps != nullptr, "a dictionary");
  return d_.dictionaryOps->count(dictionary);
}

// Collects key addresses first and then copies the keys out, so the returned values stay usable
// after the dictionary changes.
std::vector<Value> TypeInfo::Keys(const void* dictionary) const {
  Require(d_.dictionaryOps != nullptr, "a dictionary");
  std::vector<const void*> addresses;
  d_.dictionaryOps->keys(dictionary, addresses);
  std::vector<Value> keys;
  keys.reserve(addresses.size());
  for (const void* key : addresses) keys.push_back(Value::Copy(key, *d_.typeArguments[0]));
  return keys;
}

// Takes a mutable dictionary because the slots are handed to ReadSlot, which may give live views.
// The order matches Keys, so entry i of both results belongs together.
std::vector<Value> TypeInfo::Values(void* dictionary) const {
  Require(d_.dictionaryOps != nullptr, "a dictionary");
  std::vector<void*> addresses;
  d_.dictionaryOps->values(dictionary, addresses);
  std::vector<Value> values;
  values.reserve(addresses.size());
  for (void* value : addresses) values.push_back(Value::ReadSlot(value, *d_.typeArguments[1], d_.elementIsReference));
  return values;
}

bool TypeInfo::ContainsKey(void* dictionary, const Value& key) const {
  Require(d_.dictionaryOps != nullptr, "a dictionary");
  // The table function reads the key through an untyped pointer as the exact key type, so the
  // conversion is required for correctness. The local keeps that memory alive during the lookup.
  const Value converted = key.ConvertTo(*d_.typeArguments[0]);
  return d_.dictionaryOps->find(dictionary, converted.Address()) != nullptr;
}

Value TypeInfo::Get(void* dictionary, const Value& key) const {
  Require(d_.dictionaryOps != nullptr, "a dictionary");
  const Value converted = key.ConvertTo(*d_.typeArguments[0]);
  void* slot = d_.dictionaryOps->find(dictionary, converted.Address());
  if (!slot) throw std::out_of_range("no key " + converted.ToString() + " in " + Name());
  return Value::ReadSlot(slot, *d_.typeArguments[1], d_.elementIsReference);
}

// Replaces the value in place if the key exists, otherwise inserts a default value and then writes
// to it. The key is converted outside the try block, so a key error isn't reported as a value
// error.
void TypeInfo::Set(void* dictionary, const Value& key, const Value& value) const {
  Require(d_.dictionaryOps != nullptr, "a dictionary");
  const Value converted = key.ConvertTo(*d_.typeArguments[0]);
  const TypeInfo& valueType = *d_.typeArguments[1];
  try {
    if (void* slot = d_.dictionaryOps->find(dictionary, converted.Address())) {
      Value::WriteSlot(slot, valueType, d_.elementIsReference, value);
      return;
    }
    void* slot = d_.dictionaryOps->insert(dictionary, converted.Address());
    try {
      Value::WriteSlot(slot, valueType, d_.elementIsReference, value);
    } catch (...) {
      // The new entry already exists when its value fails to convert, so it is removed again for
      // any exception. The inner handler runs first, then the rethrown ConversionError gets its
      // context from the outer one.
      d_.dictionaryOps->erase(dictionary, converted.Address());
      throw;
    }
  } catch (const ConversionError& error) {
    throw ConversionError(Name() + " value at " + converted.ToString() + ": " + error.what());
  }
}

// Returns false when the key was not present.
bool TypeInfo::Remove(void* dictionary, const Value& key) const {
  Require(d_.dictionaryOps != nullptr, "a dictionary");
  const Value converted = key.ConvertTo(*d_.typeArguments[0]);
  return d_.dictionaryOps->erase(dictionary, converted.Address());
}

// Goes through the JSON keys, not the type's members, so fields that the JSON doesn't mention keep
// their current values. Base class fields are accepted too, since the member search includes
// inherited ones.
void TypeInfo::ReadJsonObject(void* instance, const nlohmann::json& j, JsonReadContext& context) const {
  if (!j.is_object()) {
    throw JsonReadError("expected an object with the fields of " + Name() + ", got " + JsonExcerpt(j, 40));
  }
  for (const auto& [key, value] : j.items()) {
    const MemberInfo* member = FindInstanceMember(key);
    // Methods and events share the name table with fields, so finding a name isn't enough. A
    // method on a derived type that hides a base field makes that name fail here.
    if (!member || (member->Kind() != MemberKind::Field && member->Kind() != MemberKind::Property))
      throw JsonReadError(key, Name() + " has no field of that name");
    member->ReadJson(instance, value, context);
  }
}

namespace detail {

// The name is entered first because emplace refuses a duplicate without changing the map, so a
// throw leaves the type as it was and the rejected member is freed. The map's keys are string
// views that own no text, so a member's name must stay in place as long as the member does.
MemberInfo& TypeEditor::AddMember(TypeInfo& type, std::unique_ptr<MemberInfo> member) {
  MemberInfo& added = *member;
  if (!type.d_.membersByName.emplace(added.Name(), &added).second)
    throw std::logic_error(type.Name() + " declares member '" + added.Name() + "' twice");
  type.d_.members.push_back(&added);
  type.d_.ownedMembers.push_back(std::move(member));
  return added;
}

}  // namespace detail

}  // namespace host
