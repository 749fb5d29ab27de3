#pragma once

namespace host {

template <class T>
class TypeBuilder;

namespace detail {
// The registration of T; its Describe is defined by HOST_REGISTER in T's source file.
template <class T>
struct Registration {
  static void Describe(TypeBuilder<T>& type);
};
}  // namespace detail

}  // namespace host

// Inside a class body: lets the class's registration (HOST_REGISTER) name its non-public members.
#define HOST_REFLECT(Type) friend struct ::host::detail::Registration<Type>;
