#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/Object.h"
#include "host/registry/MemberInfo.h"
#include "host/registry/TypeInfo.h"
#include "host/registry/Value.h"

// What the translation layer knows about types and members, read from the engine registry.
// Types are `const host::TypeInfo&`, members `const host::MemberInfo&`, and the objects the layer
// walks are `host::Value`s: references to engine objects, views of containers held by them, or
// copies of values. Nothing here owns what it describes.
class MemberRegistry {
 public:
  // How the layer sees a member.
  enum class Kind { Field, Property, Other };

  // Name of the attribute that marks translated static members (see TranslateAttribute).
  static constexpr std::string_view kTranslateMark = "Translate";

  // --- types ---
  // Full display name, as used in messages: "Interactable", "string[]", "List<string>".
  static std::string DisplayName(const host::TypeInfo& type);
  static bool IsText(const host::TypeInfo& type);
  // Values of the type are copied when read (numbers, enums, vectors, plain structs).
  static bool IsValueType(const host::TypeInfo& type);
  static bool IsArray(const host::TypeInfo& type);
  // Element type of an array (null for other types); rank of an array (0 for other types).
  static const host::TypeInfo* ElementType(const host::TypeInfo& type);
  static int Rank(const host::TypeInfo& type);
  // Ordered type arguments of a list ([T]) or dictionary ([K, V]); empty otherwise.
  static const std::vector<const host::TypeInfo*>& TypeArguments(const host::TypeInfo& type);
  // `type` is `base` or derives from it.
  static bool DerivesFrom(const host::TypeInfo& type, const host::TypeInfo& base);
  // `object` is not none and its run-time type derives from `type`.
  static bool IsInstanceOf(const host::Value& object, const host::TypeInfo& type);
  static bool IsAbstract(const host::TypeInfo& type);

  // --- members ---
  // Instance member of that name (field, property, method, event), declared or inherited, public or
  // not; null when there is none.
  static const host::MemberInfo* InstanceMember(const host::TypeInfo& type, std::string_view name);
  // Static member of that name, declared or inherited, public or not; null when there is none.
  static const host::MemberInfo* StaticMember(const host::TypeInfo& type, std::string_view name);
  // Static members of every registered type that carry the translate mark, in type registration
  // order and then declaration order.
  static std::vector<const host::MemberInfo*> MarkedStaticMembers();
  // Static members carrying the attribute `mark` (MarkedStaticMembers uses kTranslateMark).
  static std::vector<const host::MemberInfo*> StaticMembersMarked(std::string_view mark);
  static Kind KindOf(const host::MemberInfo& member);
  static const host::TypeInfo& DeclaredType(const host::MemberInfo& member);
  static bool IsConstant(const host::MemberInfo& member);
  static bool CanRead(const host::MemberInfo& member);
  static bool CanWrite(const host::MemberInfo& member);
  // Declared type name, one space, member name: "string hoverMessage".
  static std::string DisplayText(const host::MemberInfo& member);

  // Reads or writes `member` of `object` (ignored for static members). Throws std::invalid_argument
  // when the member cannot be read or written, or the value does not fit.
  static host::Value Read(const host::MemberInfo& member, const host::Value& object);
  static void Write(const host::MemberInfo& member, host::Value& object, const host::Value& value);

  // --- objects ---
  // Actual type of `object`, or null for none.
  static const host::TypeInfo* RuntimeType(const host::Value& object);
  // Text for messages: "Interactable on 'Door'", "SceneObject 'Door'", the text of a value, or
  // the empty text for none.
  static std::string DisplayText(const host::Value& object);

  // Arrays (any rank): total length, length of each dimension, element by index tuple.
  static bool IsArrayObject(const host::Value& object);
  static size_t ArrayLength(const host::Value& array);
  static std::vector<size_t> ArrayDimensions(const host::Value& array);
  static host::Value GetArrayElement(const host::Value& array, std::span<const size_t> index);
  static void SetArrayElement(host::Value& array, std::span<const size_t> index, const host::Value& value);

  // Lists of strings: count, element at a position.
  static bool IsStringList(const host::Value& object);
  static size_t ListCount(const host::Value& list);
  static host::Value GetListElement(const host::Value& list, size_t index);
  static void SetListElement(host::Value& list, size_t index, const host::Value& value);

  // Enumeration: arrays and lists give their elements (row-major), dictionaries their keys.
  static bool IsEnumerable(const host::Value& object);
  static std::vector<host::Value> Items(const host::Value& object);

  // Dictionaries: keys and values as sequences, value at a key.
  static bool IsDictionaryObject(const host::Value& object);
  static std::vector<host::Value> DictionaryKeys(const host::Value& dictionary);
  static std::vector<host::Value> DictionaryValues(const host::Value& dictionary);
  static host::Value GetDictionaryValue(const host::Value& dictionary, const host::Value& key);
  static void SetDictionaryValue(host::Value& dictionary, const host::Value& key, const host::Value& value);

  // --- classes ---
  // Registered non-abstract types deriving from `base` (not itself), in registration order.
  static std::vector<const host::TypeInfo*> ConcreteSubclasses(const host::TypeInfo& base);
  // A new instance made with the constructor without arguments; throws what it throws, or
  // std::logic_error when the type has none.
  static std::unique_ptr<host::Object> Create(const host::TypeInfo& type);
};
