#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/registry/MemberAccess.h"

namespace host {

class JsonReadContext;
class JsonWriteContext;
class TypeInfo;
class Value;
template <class T>
class TypeBuilder;

enum class MemberKind { Field, Property, Method, Event };

// One member of a registered type: a field, property, method (0 or 1 parameter) or event, instance
// or static. Made by TypeBuilder; owned by its declaring TypeInfo, so it lives for the whole program.
//
// Instance pointers are `void*` to an object of the declaring type or a registered subclass (they
// share an address); static members ignore them.
//
// Reading (Get) copies value types and strings, gives a reference for Ref members and, for fields
// holding a container, a live view of the field: changing an element of that view changes the
// instance. Writing (Set) type-checks: numbers convert between int, uint, long, float, double (and
// enums from integers) when the value fits exactly; anything else must be of the declared type.
class MemberInfo {
 public:
  // What TypeBuilder fills in.
  struct Definition {
    std::string name;
    MemberKind kind = MemberKind::Field;
    const TypeInfo* declaredType = nullptr;  // fields, properties, events; methods: return type
    bool isStatic = false;
    bool isConstant = false;
    bool isReference = false;
    bool canRead = false;
    bool canWrite = false;
    int parameterCount = 0;
    const TypeInfo* parameterType = nullptr;
    std::unique_ptr<MemberAccess> access;
  };

  MemberInfo(const TypeInfo& declaringType, Definition definition);
  MemberInfo(const MemberInfo&) = delete;
  MemberInfo& operator=(const MemberInfo&) = delete;

  const std::string& Name() const { return name_; }
  MemberKind Kind() const { return kind_; }
  // Type of the field, property or event (T for Ref<T>); for a method its return type.
  const TypeInfo& DeclaredType() const { return *declaredType_; }
  const TypeInfo& DeclaringType() const { return *declaringType_; }
  bool IsStatic() const { return static_; }
  // A const field or a declared constant: can be read, never written.
  bool IsConstant() const { return constant_; }
  // Holds a Ref<T> (reads give object references).
  bool IsReference() const { return reference_; }
  bool CanRead() const { return canRead_; }
  bool CanWrite() const { return canWrite_; }
  bool IsPublic() const { return public_; }
  // Value of an attribute given to this member, if present ("" for an attribute without value).
  std::optional<std::string> Attribute(std::string_view name) const;
  bool HasAttribute(std::string_view name) const { return Attribute(name).has_value(); }
  // "float speed", "string[] lines", "Bar target", "void Jump".
  std::string DisplayText() const;
  // "Foo.speed", for messages.
  std::string QualifiedName() const;

  // Reads the member of `instance` (null for statics). std::invalid_argument when unreadable.
  Value Get(void* instance) const;
  // Writes, converting as described above; std::invalid_argument naming the member and both types
  // on a mismatch, or when the member cannot be written. The member keeps its value on failure.
  void Set(void* instance, const Value& value) const;
  // Storage of a field (the Ref itself for Ref fields); null for properties, methods and constants.
  void* Address(void* instance) const;

  // Methods.
  int ParameterCount() const { return parameterCount_; }
  // Parameter type (T for Ref<T>, T* and T& of objects), null without a parameter.
  const TypeInfo* ParameterType() const { return parameterType_; }
  const TypeInfo& ReturnType() const { return *declaredType_; }
  // Calls the method; `argument` is null for methods without a parameter and converted like Set
  // otherwise. Returns the result (null for void). Exceptions from the method pass through.
  Value Invoke(void* instance, const Value& argument) const;

  // Sets a writable field or property from JSON (see JsonIO.h for the formats). Throws
  // JsonReadError whose path starts with this member's name.
  void ReadJson(void* instance, const nlohmann::json& j, JsonReadContext& context) const;
  // A field's value as JSON that ReadJson reads back (see JsonIO.h). Throws JsonWriteError (with
  // this member's name) for a value without a JSON form, std::invalid_argument for a non-field.
  nlohmann::json WriteJson(void* instance, JsonWriteContext& context) const;
  // A method's argument from JSON, as a value of the parameter type (JsonReadError on bad input).
  Value ReadJsonArgument(const nlohmann::json& j, JsonReadContext& context) const;

 private:
  template <class T>
  friend class TypeBuilder;

  void* CheckedInstance(void* instance) const;
  [[noreturn]] void Fail(const std::string& what) const;

  std::string name_;
  MemberKind kind_;
  const TypeInfo* declaredType_;
  const TypeInfo* declaringType_;
  bool static_;
  bool constant_;
  bool reference_;
  bool canRead_;
  bool canWrite_;
  bool public_ = true;
  int parameterCount_;
  const TypeInfo* parameterType_;
  std::vector<std::pair<std::string, std::string>> attributes_;
  std::unique_ptr<MemberAccess> access_;
};

}  // namespace host
