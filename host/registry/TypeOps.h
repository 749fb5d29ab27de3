#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>

namespace host {

// Type-erased life-cycle operations of one C++ type, used by Value to own copies.
struct ValueOps {
  size_t size;
  size_t align;
  bool nothrowMove;
  void (*defaultConstruct)(void* dst);  // null when the type has no default constructor
  void (*copyConstruct)(void* dst, const void* src);
  void (*moveConstruct)(void* dst, void* src);
  void (*destroy)(void* object);
  void (*copyAssign)(void* dst, const void* src);
};

// Element access of an array or list. Element addresses of Ref elements point at their RefBase.
struct ArrayOps {
  size_t (*length)(const void* container);
  void (*dimensions)(const void* container, size_t* out);  // one length per rank
  void (*resize)(void* container, const size_t* dims);
  void* (*element)(void* container, size_t flatIndex);
};

// Entry access of a dictionary. Value addresses of Ref values point at their RefBase.
struct DictionaryOps {
  size_t (*count)(const void* dictionary);
  void (*keys)(const void* dictionary, std::vector<const void*>& out);
  void (*values)(void* dictionary, std::vector<void*>& out);
  void* (*find)(void* dictionary, const void* key);    // null when missing
  void* (*insert)(void* dictionary, const void* key);  // default-made value when missing
  bool (*erase)(void* dictionary, const void* key);
};

namespace detail {

template <class T>
const ValueOps* ValueOpsFor() {
  static_assert(std::is_copy_constructible_v<T> && std::is_copy_assignable_v<T>,
                "types held in reflected members must be copyable");
  static constexpr ValueOps ops{
      sizeof(T),
      alignof(T),
      std::is_nothrow_move_constructible_v<T>,
      [] {
        if constexpr (std::is_default_constructible_v<T>)
          return +[](void* dst) { ::new (dst) T(); };
        else
          return static_cast<void (*)(void*)>(nullptr);
      }(),
      [](void* dst, const void* src) { ::new (dst) T(*static_cast<const T*>(src)); },
      [](void* dst, void* src) { ::new (dst) T(std::move(*static_cast<T*>(src))); },
      [](void* object) { static_cast<T*>(object)->~T(); },
      [](void* dst, const void* src) { *static_cast<T*>(dst) = *static_cast<const T*>(src); },
  };
  return &ops;
}

}  // namespace detail

}  // namespace host
