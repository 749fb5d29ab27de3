#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/Object.h"
#include "host/Ref.h"
#include "host/registry/TypeOf.h"

namespace host {

// A type-erased value of a reflected type, or null. Three forms:
//  - owned: a copy of a value (numbers, strings, vectors, structs, containers);
//  - view: the address of storage owned elsewhere (a container field read through MemberInfo::Get,
//    an element of such a container); valid while that storage lives and is not reallocated, and
//    changes made through it land in the storage. Copying a view copies the address (see Owned());
//  - reference: a weak reference to an Object; reads null once the object is gone.
class Value {
 public:
  Value() noexcept = default;
  Value(const Value& other);
  Value(Value&& other) noexcept;
  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept;
  ~Value();

  // Owned copy of `value`; a Ref or a pointer to an Object gives a reference, a null one null.
  template <class T>
  static Value From(T value);
  static Value From(const char* text) { return From(std::string(text)); }
  // Weak reference to `object` (null when `object` is null).
  static Value Reference(Object* object);
  // Non-owning view of storage of `type` at `address`.
  static Value View(void* address, const TypeInfo& type);
  // Owned copy of the storage of `type` at `address`.
  static Value Copy(const void* address, const TypeInfo& type);

  // Reads the storage at `address` holding a value of `type`: containers give a view, other types a
  // copy; with `reference`, `address` is a RefBase and the result is a reference.
  static Value ReadSlot(void* address, const TypeInfo& type, bool reference);
  // Writes `value` into the storage at `address` (see MemberInfo for the conversions). Throws
  // std::invalid_argument ("cannot assign a string to float") and leaves the storage unchanged.
  static void WriteSlot(void* address, const TypeInfo& type, bool reference, const Value& value);

  // Null, or a reference whose object is gone.
  bool IsNull() const;
  bool IsReference() const { return storage_ == Storage::Reference; }
  bool IsView() const { return storage_ == Storage::View; }
  // Runtime type: the held type, or the object's registered runtime type for a reference; null
  // when IsNull().
  const TypeInfo* Type() const;

  // Pointer to the held value when it is exactly of type T (for an Object class: the referenced
  // object when it is a T), else null. Through a view this points into the viewed storage.
  template <class T>
  T* As();
  template <class T>
  const T* As() const;
  // Storage of an owned value or view; null for null and references.
  void* Address();
  const void* Address() const;
  // Referenced object, or null (also for values that are not references).
  Object* AsObject() const;

  // Converted copies; std::invalid_argument when the value does not convert exactly.
  template <class T>
  T To() const;
  bool AsBool() const;
  int AsInt() const;
  std::int64_t AsInt64() const;
  float AsFloat() const;
  double AsDouble() const;
  // The held string; std::invalid_argument when this is not a string.
  const std::string& AsString() const;
  // This value converted to `type` as an owned value (std::invalid_argument when it cannot be).
  Value ConvertTo(const TypeInfo& type) const;
  // An owned copy of a view (other forms are returned as they are).
  Value Owned() const;
  // Short text for messages: numbers, the text of strings, enum names, "(x, y, z)", "Name[3]"...
  std::string ToString() const;

  // Arrays and lists held or viewed by this value (see TypeInfo for the rules).
  size_t Length() const;
  std::vector<size_t> Dimensions() const;
  void Resize(std::span<const size_t> dims);
  void Resize(std::initializer_list<size_t> dims) { Resize(std::span<const size_t>(dims.begin(), dims.size())); }
  Value GetElement(std::span<const size_t> index) const;
  Value GetElement(std::initializer_list<size_t> index) const;
  Value GetElement(size_t index) const { return GetElement({index}); }
  void SetElement(std::span<const size_t> index, const Value& value);
  void SetElement(std::initializer_list<size_t> index, const Value& value);
  void SetElement(size_t index, const Value& value) { SetElement({index}, value); }

  // Dictionaries held or viewed by this value.
  size_t Count() const;
  std::vector<Value> Keys() const;
  std::vector<Value> Values() const;
  bool ContainsKey(const Value& key) const;
  Value Get(const Value& key) const;
  void Set(const Value& key, const Value& value);
  bool Remove(const Value& key);

 private:
  friend class TypeInfo;

  enum class Storage : unsigned char { Null, Inline, Heap, View, Reference };
  static constexpr size_t kInlineSize = 32;

  static Value MakeDefault(const TypeInfo& type);
  void Emplace(const TypeInfo& type, void* source, bool move);
  void Reset();
  void* ContainerAddress(const char* what) const;

  Storage storage_ = Storage::Null;
  const TypeInfo* type_ = nullptr;
  union {
    alignas(std::max_align_t) unsigned char buffer_[kInlineSize];
    void* pointer_;
  };
  std::shared_ptr<LifeToken> token_;
};

template <class T>
Value Value::From(T value) {
  using D = std::remove_cvref_t<T>;
  if constexpr (detail::IsRef<D>::value) {
    return Reference(value.GetObject());
  } else if constexpr (std::is_pointer_v<D>) {
    static_assert(std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<D>>>,
                  "only pointers to objects can be held (as references)");
    return Reference(const_cast<Object*>(static_cast<const Object*>(value)));
  } else {
    static_assert(!std::is_base_of_v<Object, D>, "objects are held by reference: pass a pointer or a Ref");
    Value result;
    result.Emplace(TypeOf<D>(), &value, true);
    return result;
  }
}

template <class T>
T* Value::As() {
  if constexpr (std::is_base_of_v<Object, T>) {
    return dynamic_cast<T*>(AsObject());
  } else {
    return type_ == &TypeOf<T>() ? static_cast<T*>(Address()) : nullptr;
  }
}

template <class T>
const T* Value::As() const {
  return const_cast<Value*>(this)->As<T>();
}

template <class T>
T Value::To() const {
  using D = std::remove_cvref_t<T>;
  if constexpr (detail::IsRef<D>::value) {
    D result;
    WriteSlot(static_cast<RefBase*>(&result), TypeOf<D>(), true, *this);
    return result;
  } else if constexpr (std::is_pointer_v<D>) {
    using Pointee = std::remove_cv_t<std::remove_pointer_t<D>>;
    static_assert(std::is_base_of_v<Object, Pointee>, "only pointers to objects can be read");
    RefBase checked;
    WriteSlot(&checked, TypeOf<Pointee>(), true, *this);
    return static_cast<D>(checked.GetObject());
  } else {
    D result{};
    WriteSlot(&result, TypeOf<D>(), false, *this);
    return result;
  }
}

}  // namespace host
