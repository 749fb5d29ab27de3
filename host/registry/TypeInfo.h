#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/registry/TypeOps.h"

namespace host {

class JsonReadContext;
class MemberInfo;
class Object;
class Registry;
class Value;
namespace detail {
struct TypeEditor;
}  // namespace detail

// Makes the asset `name` of a type from a content folder, or throws std::runtime_error saying why.
using AssetLoader =
    std::function<std::unique_ptr<Object>(const std::filesystem::path& contentDir, std::string_view name)>;

// What a type is, as far as reflection cares.
enum class TypeKind {
  Void,
  Bool,
  Int,    // int
  UInt,   // unsigned
  Int64,  // std::int64_t
  Float,
  Double,
  String,
  Enum,
  Vector2,
  Vector3,
  Vector4,
  Quaternion,
  Color,
  Class,  // registered (or merely referenced) class or struct
  Array,  // std::vector (rank 1) or MultiArray (rank 2+)
  List,
  Dictionary,
};

// One named value of an enumeration.
struct EnumEntry {
  std::string name;
  std::int64_t value;
};

// Runtime description of one C++ type: built-in ones, containers, and classes and enums declared
// next to their definitions with HOST_REGISTER / HOST_REGISTER_ENUM. Each type has exactly one
// TypeInfo (see TypeOf<T>()), created on first use and living for the whole program.
//
// An Object-derived class stands for references to such objects: TypeOf<Ref<T>>() is TypeOf<T>().
// Instance pointers passed as `void*` must point at an object of this type or a registered
// subclass; registered classes use single non-virtual inheritance, so a subclass object and its
// base share one address.
class TypeInfo {
 public:
  // Made only by TypeOf<T>(); registration fills it in.
  explicit TypeInfo(TypeKind kind);
  TypeInfo(const TypeInfo&) = delete;
  TypeInfo& operator=(const TypeInfo&) = delete;
  ~TypeInfo();

  // Display name: "int", "float", "string", "Vector3", "Quaternion", "Color", the registered name of
  // a class or enum, "T[]", "T[,]", "List<T>", "Dictionary<K,V>".
  std::string Name() const;
  TypeKind Kind() const { return d_.kind; }
  // Built-in types, and classes and enums whose registration has run; containers when their
  // element and argument types are.
  bool IsRegistered() const;
  // Registered base class, or null.
  const TypeInfo* Base() const { return d_.base; }
  // Declared abstract (or abstract in C++): no instances of its own.
  bool IsAbstract() const { return d_.abstract; }
  // Derives from host::Object (reached through Ref<T>).
  bool IsObject() const { return d_.object; }
  bool IsString() const { return d_.kind == TypeKind::String; }
  // Copied when read: numbers, bool, enums, vectors, Quaternion, Color and registered plain structs.
  bool IsValueType() const { return d_.valueType; }
  bool IsNumeric() const;
  bool IsEnum() const { return d_.kind == TypeKind::Enum; }
  bool IsArray() const { return d_.kind == TypeKind::Array; }
  bool IsList() const { return d_.kind == TypeKind::List; }
  bool IsDictionary() const { return d_.kind == TypeKind::Dictionary; }
  // Array or list.
  bool IsSequence() const { return IsArray() || IsList(); }
  // Array rank (1 for std::vector), 0 for anything else.
  int Rank() const { return d_.rank; }
  // Element type of an array or list, null otherwise.
  const TypeInfo* ElementType() const { return d_.element; }
  // Elements (lists, arrays) or values (dictionaries) are Refs to objects.
  bool ElementIsReference() const { return d_.elementIsReference; }
  // Type arguments of a generic type: [T] for List<T>, [K, V] for Dictionary<K,V>; empty otherwise.
  const std::vector<const TypeInfo*>& TypeArguments() const { return d_.typeArguments; }
  // True when this is `other` or derives from it.
  bool DerivesFrom(const TypeInfo& other) const;
  // True when `object`'s runtime type derives from this type.
  bool IsInstance(const Object& object) const;
  // Order of this type's lifecycle hooks relative to other types (lower first); default 0.
  int ExecutionOrder() const { return d_.executionOrder; }
  // How asset stores make assets of this type from files (null when it has no files of its own).
  const AssetLoader* Loader() const { return d_.assetLoader ? &d_.assetLoader : nullptr; }
  // Value of a type attribute (declared before any member), if present.
  std::optional<std::string> Attribute(std::string_view name) const;

  // Enumerations: names and values in declaration order.
  const std::vector<EnumEntry>& EnumEntries() const { return d_.enumEntries; }
  const std::string* EnumName(std::int64_t value) const;
  std::optional<std::int64_t> EnumValue(std::string_view name) const;
  // Integer value of the enum stored at `address`, and the reverse.
  std::int64_t ReadEnum(const void* address) const;
  void WriteEnum(void* address, std::int64_t value) const;

  // Objects: default construction (not for abstract types or those without a default constructor).
  bool CanCreate() const { return d_.create != nullptr; }
  // Throws std::logic_error when CanCreate() is false.
  std::unique_ptr<Object> Create() const;
  // Objects: copy construction of an instance of exactly this type or a subclass sharing it.
  bool CanClone() const { return d_.clone != nullptr; }
  // Throws std::logic_error when CanClone() is false, std::invalid_argument for an object of
  // another type.
  std::unique_ptr<Object> Clone(const Object& original) const;
  // Default-constructed owned value of a value type, string or container; throws std::logic_error
  // for types without one.
  Value DefaultValue() const;

  // Members declared on this type (not inherited), in declaration order.
  const std::vector<const MemberInfo*>& Members() const { return d_.members; }
  // Any member of that name (field, property, method, event; instance or static; public or not),
  // on this type first, then on its bases when `includeInherited`.
  const MemberInfo* FindMember(std::string_view name, bool includeInherited = true) const;
  // As FindMember, restricted to instance members.
  const MemberInfo* FindInstanceMember(std::string_view name, bool includeInherited = true) const;
  // As FindMember, restricted to static members.
  const MemberInfo* FindStaticMember(std::string_view name, bool includeInherited = true) const;
  // As FindMember, restricted to methods (instance or static).
  const MemberInfo* FindMethod(std::string_view name, bool includeInherited = true) const;
  // Registered non-abstract types deriving from this one (not itself), in registration order.
  std::vector<const TypeInfo*> ConcreteSubclasses() const;

  // Arrays and lists, on the container at `container`. Indices are one per rank, row-major.
  // Reading an element copies value types and strings, gives a live view of a nested container and
  // a reference for Ref elements. Wrong rank or index: std::out_of_range.
  size_t Length(const void* container) const;
  std::vector<size_t> Dimensions(const void* container) const;
  // New lengths, one per rank; lists and vectors keep their first elements, MultiArray the
  // elements whose index tuple still fits.
  void Resize(void* container, std::span<const size_t> dims) const;
  Value GetElement(void* container, std::span<const size_t> index) const;
  // Converts as MemberInfo::Set does; std::invalid_argument on a type mismatch.
  void SetElement(void* container, std::span<const size_t> index, const Value& value) const;
  void Resize(void* container, std::initializer_list<size_t> dims) const { Resize(container, Span(dims)); }
  Value GetElement(void* container, std::initializer_list<size_t> index) const;
  void SetElement(void* container, std::initializer_list<size_t> index, const Value& value) const {
    SetElement(container, Span(index), value);
  }

  // Dictionaries, on the dictionary at `dictionary`. Keys are converted to the key type.
  size_t Count(const void* dictionary) const;
  // Copies of the keys, in the dictionary's order.
  std::vector<Value> Keys(const void* dictionary) const;
  // Values in key order (views for container values, copies for the rest, references for Refs).
  std::vector<Value> Values(void* dictionary) const;
  bool ContainsKey(void* dictionary, const Value& key) const;
  // Throws std::out_of_range for a missing key.
  Value Get(void* dictionary, const Value& key) const;
  // Adds or replaces; a value that cannot be converted leaves the dictionary unchanged.
  void Set(void* dictionary, const Value& key, const Value& value) const;
  bool Remove(void* dictionary, const Value& key) const;

  // Sets the fields of the instance at `instance` from a JSON object of field names (unknown or
  // read-only names throw JsonReadError). Fields read before a failure keep their new values.
  void ReadJsonObject(void* instance, const nlohmann::json& j, JsonReadContext& context) const;

  // Life-cycle operations for owned copies (null for Object classes and unregistered classes).
  const ValueOps* Ops() const { return d_.ops; }
  // The C++ type of a registered class, or null.
  const std::type_info* CppType() const { return d_.cppType; }

 private:
  friend struct detail::TypeEditor;

  // Everything registration fills in (through detail::TypeEditor).
  struct Data {
    TypeKind kind;
    std::string name;  // classes and enums; composite names are built from their parts
    bool registered = false;
    bool abstract = false;
    bool object = false;
    bool valueType = false;
    const TypeInfo* base = nullptr;
    int executionOrder = 0;
    AssetLoader assetLoader;
    const ValueOps* ops = nullptr;
    const std::type_info* cppType = nullptr;
    std::unique_ptr<Object> (*create)() = nullptr;
    std::unique_ptr<Object> (*clone)(const Object&) = nullptr;
    bool (*isInstance)(const Object&) = nullptr;

    std::vector<std::unique_ptr<MemberInfo>> ownedMembers;
    std::vector<const MemberInfo*> members;
    std::unordered_map<std::string_view, const MemberInfo*> membersByName;
    std::vector<std::pair<std::string, std::string>> attributes;

    std::vector<EnumEntry> enumEntries;
    std::int64_t (*enumRead)(const void*) = nullptr;
    void (*enumWrite)(void*, std::int64_t) = nullptr;

    int rank = 0;
    const TypeInfo* element = nullptr;
    bool elementIsReference = false;
    std::vector<const TypeInfo*> typeArguments;
    const ArrayOps* arrayOps = nullptr;
    const DictionaryOps* dictionaryOps = nullptr;
  };

  static std::span<const size_t> Span(std::initializer_list<size_t> list) { return {list.begin(), list.size()}; }
  size_t FlatIndex(const void* container, std::span<const size_t> index) const;
  void Require(bool ok, const char* what) const;

  Data d_;
};

namespace detail {
// Write access to a TypeInfo for registration code (TypeOf, TypeBuilder, registrars).
struct TypeEditor {
  static TypeInfo::Data& Of(TypeInfo& type) { return type.d_; }
  // Appends a member; throws std::logic_error when the type already declares that name.
  static MemberInfo& AddMember(TypeInfo& type, std::unique_ptr<MemberInfo> member);
};
}  // namespace detail

}  // namespace host
