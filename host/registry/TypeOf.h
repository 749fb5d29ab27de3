/*
 * Maps a C++ type to its single TypeInfo at compile time and builds that TypeInfo on first
 * request. TypeOf strips qualifiers and unwraps references and class pointers, TypeHolder creates
 * the instance, and the TypeMaker specialization chosen for the type fills it. Container makers
 * ask TypeOf for their element or key types, so nested descriptions are built from the inside as
 * needed. They also store tables of captureless lambdas that cast `void*` back to the real
 * container, which lets the non-template TypeInfo methods work on it.
 */
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "host/Color.h"
#include "host/Ref.h"
#include "host/registry/List.h"
#include "host/registry/MultiArray.h"
#include "host/registry/TypeInfo.h"

namespace host {

// Declared ahead of its definition because the container makers below call it for their element
// types.
template <class T>
const TypeInfo& TypeOf();

namespace detail {

// Tells Ref elements apart at compile time. Their TypeInfo is that of the target class, so the
// container has to record separately that its slots hold references.
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

// Ref<T> and pointers to classes are described by their target type.
template <class T>
struct Described {
  using type = T;
};
template <class T>
struct Described<Ref<T>> {
  using type = T;
};
// Limited to pointers to classes. An `int*` stays as it is and then fails the static_assert in the
// primary TypeMaker.
template <class T>
requires std::is_class_v<T>
struct Described<T*> {
  using type = T;
};

// "Foo" for Foo, from the compiler's signature text; works for incomplete types too. Used as the
// name of classes and enums until their registration gives them one.
template <class T>
std::string_view SpelledName() {
  // The text contains a part like "[with T = game::Foo; ...]" or "[T = game::Foo]", depending on
  // the compiler. Skipping the four characters of "T = " and stopping at the first ';' or ']'
  // leaves "game::Foo". The view refers to static storage, so returning it is fine.
  std::string_view text = __PRETTY_FUNCTION__;
  const size_t start = text.find("T = ") + 4;
  const size_t end = text.find_first_of(";]", start);
  return text.substr(start, end - start);
}

// Fills the TypeInfo of a built-in type, a container, or a class or enum awaiting registration.
template <class T>
struct TypeMaker {
  static constexpr TypeKind kKind = std::is_enum_v<T> ? TypeKind::Enum : TypeKind::Class;
  static_assert(std::is_class_v<T> || std::is_enum_v<T>,
                "type not supported by the registry (use bool, int, unsigned, std::int64_t, float, double, "
                "std::string, glm vectors, glm::quat, Color, enums, classes, containers of them)");
  // A class gets only a provisional name here and stays unregistered. An enum also gets its value
  // operations and accessors, since these need nothing beyond the type itself. `registered` stays
  // false for both until registration.
  static void Fill(TypeInfo& info) {
    auto& d = TypeEditor::Of(info);
    d.name = std::string(SpelledName<T>());
    if constexpr (std::is_enum_v<T>) {
      d.valueType = true;
      d.ops = ValueOpsFor<T>();
      // Enum values travel as 64-bit integers whatever the underlying type is. The write casts
      // back without a range check, so the caller must pass a value that the enum can hold.
      d.enumRead = [](const void* p) { return static_cast<std::int64_t>(*static_cast<const T*>(p)); };
      d.enumWrite = [](void* p, std::int64_t v) { *static_cast<T*>(p) = static_cast<T>(v); };
    }
  }
};

// Built-in types have no registration step, so they are marked registered as soon as they are
// made.
template <class T, TypeKind K, bool ValueType>
struct BuiltinMaker {
  static constexpr TypeKind kKind = K;
  static void Fill(TypeInfo& info) {
    auto& d = TypeEditor::Of(info);
    d.registered = true;
    d.valueType = ValueType;
    d.ops = ValueOpsFor<T>();
  }
};

// Void has no values, so it gets no operations and isn't a value type.
template <>
struct TypeMaker<void> {
  static constexpr TypeKind kKind = TypeKind::Void;
  static void Fill(TypeInfo& info) { TypeEditor::Of(info).registered = true; }
};
template <>
struct TypeMaker<bool> : BuiltinMaker<bool, TypeKind::Bool, true> {};
template <>
struct TypeMaker<int> : BuiltinMaker<int, TypeKind::Int, true> {};
template <>
struct TypeMaker<unsigned> : BuiltinMaker<unsigned, TypeKind::UInt, true> {};
template <>
struct TypeMaker<std::int64_t> : BuiltinMaker<std::int64_t, TypeKind::Int64, true> {};
template <>
struct TypeMaker<float> : BuiltinMaker<float, TypeKind::Float, true> {};
template <>
struct TypeMaker<double> : BuiltinMaker<double, TypeKind::Double, true> {};
// Strings are the one built-in here with storage that isn't flagged as a value type, so callers
// testing IsValueType must handle them separately.
template <>
struct TypeMaker<std::string> : BuiltinMaker<std::string, TypeKind::String, false> {};
template <>
struct TypeMaker<glm::vec2> : BuiltinMaker<glm::vec2, TypeKind::Vector2, true> {};
template <>
struct TypeMaker<glm::vec3> : BuiltinMaker<glm::vec3, TypeKind::Vector3, true> {};
template <>
struct TypeMaker<glm::vec4> : BuiltinMaker<glm::vec4, TypeKind::Vector4, true> {};
template <>
struct TypeMaker<glm::quat> : BuiltinMaker<glm::quat, TypeKind::Quaternion, true> {};
template <>
struct TypeMaker<Color> : BuiltinMaker<Color, TypeKind::Color, true> {};

// Address of an element slot: the RefBase of a Ref element.
template <class E>
void* SlotAddress(E& element) {
  if constexpr (IsRef<E>::value)
    return static_cast<RefBase*>(&element);
  else
    return &element;
}

// Rejects containers holding objects by value at compile time. The test needs the complete type if
// the element is a class.
template <class E>
void CheckElementType() {
  static_assert(!std::is_base_of_v<Object, E>, "hold objects in containers through Ref<T>");
}

// Shared by vectors and lists, which differ only in kind, rank and type arguments.
template <class C>
struct SequenceMaker {
  using E = typename C::value_type;
  static void Fill(TypeInfo& info) {
    static_assert(!std::is_same_v<E, bool>, "vector<bool> has no element addresses: use a container of char or int");
    auto& d = TypeEditor::Of(info);
    CheckElementType<E>();
    d.ops = ValueOpsFor<C>();
    d.element = &TypeOf<E>();
    d.elementIsReference = IsRef<E>::value;
    d.rank = 1;
    // Static so that the stored pointer stays valid after Fill returns. The lambdas fill the table
    // by position, so their order must follow the fields of ArrayOps. Element access does no
    // bounds check; TypeInfo::FlatIndex has done it by then.
    static constexpr ArrayOps ops{
        [](const void* c) { return static_cast<const C*>(c)->size(); },
        [](const void* c, size_t* out) { out[0] = static_cast<const C*>(c)->size(); },
        [](void* c, const size_t* dims) { static_cast<C*>(c)->resize(dims[0]); },
        [](void* c, size_t i) { return SlotAddress((*static_cast<C*>(c))[i]); },
    };
    d.arrayOps = &ops;
  }
};

template <class T>
struct TypeMaker<std::vector<T>> : SequenceMaker<std::vector<T>> {
  static constexpr TypeKind kKind = TypeKind::Array;
};

template <class T>
struct TypeMaker<List<T>> : SequenceMaker<List<T>> {
  static constexpr TypeKind kKind = TypeKind::List;
  static void Fill(TypeInfo& info) {
    auto& d = TypeEditor::Of(info);
    SequenceMaker<List<T>>::Fill(info);
    // Has to come after the shared Fill, which sets the rank to 1. Rank 0 marks the list as not
    // being an array, and TypeInfo treats it as one dimension when it handles lengths.
    d.rank = 0;
    d.typeArguments = {&TypeOf<T>()};
  }
};

template <class T, size_t Rank>
struct TypeMaker<MultiArray<T, Rank>> {
  using C = MultiArray<T, Rank>;
  static constexpr TypeKind kKind = TypeKind::Array;
  static void Fill(TypeInfo& info) {
    auto& d = TypeEditor::Of(info);
    CheckElementType<T>();
    d.ops = ValueOpsFor<C>();
    d.element = &TypeOf<T>();
    d.elementIsReference = IsRef<T>::value;
    d.rank = static_cast<int>(Rank);
    // Lengths cross the table as a bare array of `Rank` entries and are copied to or from the
    // container's own index type. Elements are addressed by flat position in `Data()`, which must
    // agree with the row-major order that FlatIndex computes.
    static constexpr ArrayOps ops{
        [](const void* c) { return static_cast<const C*>(c)->Length(); },
        [](const void* c, size_t* out) {
          const auto& dims = static_cast<const C*>(c)->Dimensions();
          for (size_t d = 0; d < Rank; ++d) out[d] = dims[d];
        },
        [](void* c, const size_t* dims) {
          typename C::Index index;
          for (size_t d = 0; d < Rank; ++d) index[d] = dims[d];
          static_cast<C*>(c)->Resize(index);
        },
        [](void* c, size_t i) { return SlotAddress(static_cast<C*>(c)->Data()[i]); },
    };
    d.arrayOps = &ops;
  }
};

// The map is sorted by key, so walking it twice without a change gives keys and values in the same
// order. `elementIsReference` describes the values here, as keys can't be references.
template <class K, class V>
struct TypeMaker<std::map<K, V>> {
  using C = std::map<K, V>;
  static constexpr TypeKind kKind = TypeKind::Dictionary;
  static void Fill(TypeInfo& info) {
    auto& d = TypeEditor::Of(info);
    static_assert((!IsRef<K>::value && !std::is_class_v<K>) || std::is_same_v<K, std::string>,
                  "dictionary keys are strings, numbers or enums");
    CheckElementType<V>();
    d.ops = ValueOpsFor<C>();
    d.typeArguments = {&TypeOf<K>(), &TypeOf<V>()};
    d.elementIsReference = IsRef<V>::value;
    static constexpr DictionaryOps ops{
        [](const void* d) { return static_cast<const C*>(d)->size(); },
        [](const void* d, std::vector<const void*>& out) {
          for (const auto& entry : *static_cast<const C*>(d)) out.push_back(&entry.first);
        },
        [](void* d, std::vector<void*>& out) {
          for (auto& entry : *static_cast<C*>(d)) out.push_back(SlotAddress(entry.second));
        },
        [](void* d, const void* key) -> void* {
          auto* map = static_cast<C*>(d);
          auto it = map->find(*static_cast<const K*>(key));
          return it == map->end() ? nullptr : SlotAddress(it->second);
        },
        [](void* d, const void* key) -> void* {
          // For a missing key, operator[] adds a default-constructed value and returns its slot,
          // so V needs a default constructor. For a key already present it returns the existing
          // slot untouched.
          return SlotAddress((*static_cast<C*>(d))[*static_cast<const K*>(key)]);
        },
        [](void* d, const void* key) { return static_cast<C*>(d)->erase(*static_cast<const K*>(key)) > 0; },
    };
    d.dictionaryOps = &ops;
  }
};

// One TypeInfo per type, made on first use (so registration order across files does not matter)
// and never destroyed (values and objects destroyed at exit may still ask for it).
template <class T>
struct TypeHolder {
  static TypeInfo& Get() {
    // Initialization of a local static runs once, even with several threads. The TypeInfo isn't
    // available until Fill returns, so a Fill must not request its own type, directly or through
    // an element type.
    static TypeInfo* const info = [] {
      auto* made = new TypeInfo(TypeMaker<T>::kKind);
      TypeMaker<T>::Fill(*made);
      return made;
    }();
    return *info;
  }
};

// The TypeInfo of T, for registration code.
template <class T>
TypeInfo& MutableTypeOf() {
  using D = typename Described<std::remove_cvref_t<T>>::type;
  // Qualifiers are removed a second time because unwrapping a pointer can expose new ones: `const
  // Foo* const&` becomes `const Foo*`, then `const Foo`, then `Foo`. Without this, `const Foo`
  // would get a second TypeInfo and address comparisons would fail.
  return TypeHolder<std::remove_cv_t<D>>::Get();
}

}  // namespace detail

// The description of T; stable for the whole program and available before T's registration has
// run (it is filled in then). Ref<T> and pointers to classes give T's description.
template <class T>
const TypeInfo& TypeOf() {
  // Hands out the same instance that registration modifies, as const, so references obtained
  // before registration show the completed data afterwards.
  return detail::MutableTypeOf<T>();
}

}  // namespace host
