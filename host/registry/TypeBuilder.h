#pragma once

// Registration of classes and enums. In the class's source file:
//
//   HOST_REGISTER(Foo) {                      // `type` is a host::TypeBuilder<Foo>&
//     type.Base<host::Component>()
//         .Field("speed", &Foo::speed)
//         .Property("Speed", &Foo::GetSpeed, &Foo::SetSpeed)   // setter optional
//         .Method("Jump", &Foo::Jump)                         // 0 or 1 parameter
//         .StaticField("instance", &Foo::instance)
//         .Attribute("Translate", "Menu.Title")               // on the member declared just before
//         .ExecutionOrder(-100);
//   }
//   HOST_REGISTER_ENUM(Weekday, {{"Monday", Weekday::Monday}, {"Tuesday", Weekday::Tuesday}});
//
// Write the registrations at global scope (or inside namespace host), in the class's .cpp. Put
// HOST_REFLECT(Foo) in the class body when registration names non-public members. Use the
// _NAMED forms for types whose registered name is not their spelling (e.g. host::Transform as
// "Transform"). Registrations run during static initialisation; a mistake in one (a member named
// twice, a type registered twice, an object class without Base) stops the program at start.
//
// Object classes must derive from host::Object through single non-virtual inheritance, so that an
// object and each of its registered bases share one address (members take `void*` instances).
// Other registered classes are value types: copied when read, so a class reached by reference
// (polymorphic, or one that code keeps pointers to) should derive from host::Object.

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "host/Object.h"
#include "host/Ref.h"
#include "host/registry/ConversionError.h"
#include "host/registry/JsonIO.h"
#include "host/registry/MemberAccess.h"
#include "host/registry/MemberInfo.h"
#include "host/registry/Reflect.h"
#include "host/registry/Registry.h"
#include "host/registry/TypeInfo.h"
#include "host/registry/TypeOf.h"
#include "host/registry/Value.h"

namespace host {

namespace detail {

// Signature of a member function or function pointer.
template <class F>
struct Callable;
template <class R, class C, class... A>
struct Callable<R (C::*)(A...)> {
  using Return = R;
  using Class = C;
  using Args = std::tuple<A...>;
  static constexpr bool kFree = false;
  static constexpr size_t kArity = sizeof...(A);
};
template <class R, class C, class... A>
struct Callable<R (C::*)(A...) const> : Callable<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Callable<R (C::*)(A...) noexcept> : Callable<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Callable<R (C::*)(A...) const noexcept> : Callable<R (C::*)(A...)> {};
template <class R, class... A>
struct Callable<R (*)(A...)> {
  using Return = R;
  using Class = void;
  using Args = std::tuple<A...>;
  static constexpr bool kFree = true;
  static constexpr size_t kArity = sizeof...(A);
};
template <class R, class... A>
struct Callable<R (*)(A...) noexcept> : Callable<R (*)(A...)> {};

template <class F, size_t I>
using ArgAt = std::tuple_element_t<I, typename Callable<F>::Args>;

// Whether a declared C++ type (field, return or parameter type) holds an object reference.
template <class S>
constexpr bool HoldsReference() {
  using D = std::remove_cvref_t<S>;
  if constexpr (IsRef<D>::value || std::is_pointer_v<D>)
    return true;
  else if constexpr (std::is_lvalue_reference_v<S> && std::is_class_v<D>)
    return std::is_base_of_v<Object, D>;
  else
    return false;
}

// Types a member can hold by value.
template <class M>
void CheckHeld() {
  using D = std::remove_cv_t<M>;
  static_assert(!std::is_pointer_v<D>, "hold objects through Ref<T>, not raw pointers");
  static_assert(!std::is_reference_v<D>, "reference members cannot be registered");
  if constexpr (std::is_class_v<D>) static_assert(!std::is_base_of_v<Object, D>, "hold objects through Ref<T>");
}

template <class S>
Value ReadField(S& slot) {
  using D = std::remove_cv_t<S>;
  if constexpr (IsRef<D>::value)
    return Value::Reference(slot.GetObject());
  else
    return Value::ReadSlot(const_cast<D*>(&slot), TypeOf<D>(), false);
}

template <class S>
void WriteField(S& slot, const Value& value) {
  Value::WriteSlot(SlotAddress(slot), TypeOf<S>(), IsRef<S>::value, value);
}

// Turns what a getter or method returns into a Value: objects and Refs become references, a
// non-const reference to a container a view, anything else a copy.
template <class R, class F>
Value CallToValue(F&& call) {
  if constexpr (std::is_void_v<R>) {
    call();
    return Value();
  } else {
    using D = std::remove_cvref_t<R>;
    if constexpr (std::is_lvalue_reference_v<R>) {
      auto& result = call();
      if constexpr (std::is_class_v<D> && std::is_base_of_v<Object, D>) {
        return Value::Reference(const_cast<Object*>(static_cast<const Object*>(&result)));
      } else if constexpr (IsRef<D>::value) {
        return Value::Reference(result.GetObject());
      } else if constexpr (!std::is_const_v<std::remove_reference_t<R>>) {
        const TypeInfo& type = TypeOf<D>();
        if (type.IsSequence() || type.IsDictionary()) return Value::View(const_cast<D*>(&result), type);
        return Value::From<D>(result);
      } else {
        return Value::From<D>(result);
      }
    } else {
      return Value::From<D>(call());
    }
  }
}

// A method or setter argument converted from a Value, ready to pass as P.
template <class P>
struct Argument {
  using D = std::remove_cvref_t<P>;
  static constexpr bool kObjectReference = std::is_lvalue_reference_v<P> && HoldsReference<P>();
  using Stored = std::conditional_t<kObjectReference, D*, D>;

  explicit Argument(const Value& value) : stored(Convert(value)) {}

  static Stored Convert(const Value& value) {
    if constexpr (kObjectReference) {
      D* object = value.To<D*>();
      if (!object) throw ConversionError("cannot pass null as " + TypeOf<D>().Name());
      return object;
    } else {
      return value.To<D>();
    }
  }

  decltype(auto) Get() {
    if constexpr (kObjectReference)
      return static_cast<P>(*stored);
    else if constexpr (std::is_lvalue_reference_v<P>)
      return static_cast<D&>(stored);
    else
      return std::move(stored);
  }

  Stored stored;
};

// JSON for a parameter of type P, as a Value of that type.
template <class P>
Value ReadJsonAs(const nlohmann::json& j, JsonReadContext& context) {
  using D = std::remove_cvref_t<P>;
  if constexpr (IsRef<D>::value) {
    D ref;
    JsonIO<D>::Read(ref, j, context);
    return Value::Reference(ref.GetObject());
  } else if constexpr (HoldsReference<P>()) {
    using Target = std::remove_cv_t<std::remove_pointer_t<D>>;
    Ref<Target> ref;
    JsonIO<Ref<Target>>::Read(ref, j, context);
    return Value::Reference(ref.GetObject());
  } else {
    D value{};
    JsonIO<D>::Read(value, j, context);
    return Value::From<D>(std::move(value));
  }
}

template <class C, class M>
class FieldAccess final : public MemberAccess {
 public:
  explicit FieldAccess(M C::*field) : field_(field) {}
  Value Get(void* instance) const override { return ReadField(Slot(instance)); }
  void Set(void* instance, const Value& value) const override {
    if constexpr (!std::is_const_v<M>) WriteField(Slot(instance), value);
  }
  void* Address(void* instance) const override { return const_cast<std::remove_cv_t<M>*>(&Slot(instance)); }
  void ReadJson(void* instance, const nlohmann::json& j, JsonReadContext& context) const override {
    if constexpr (!std::is_const_v<M>) JsonIO<M>::Read(Slot(instance), j, context);
  }
  nlohmann::json WriteJson(void* instance, JsonWriteContext& context) const override {
    return JsonIO<std::remove_cv_t<M>>::Write(Slot(instance), context);
  }

 private:
  M& Slot(void* instance) const { return static_cast<C*>(instance)->*field_; }
  M C::*field_;
};

template <class M>
class StaticFieldAccess final : public MemberAccess {
 public:
  explicit StaticFieldAccess(M* field) : field_(field) {}
  Value Get(void*) const override { return ReadField(*field_); }
  void Set(void*, const Value& value) const override {
    if constexpr (!std::is_const_v<M>) WriteField(*field_, value);
  }
  void* Address(void*) const override { return const_cast<std::remove_cv_t<M>*>(field_); }
  void ReadJson(void*, const nlohmann::json& j, JsonReadContext& context) const override {
    if constexpr (!std::is_const_v<M>) JsonIO<M>::Read(*field_, j, context);
  }
  nlohmann::json WriteJson(void*, JsonWriteContext& context) const override {
    return JsonIO<std::remove_cv_t<M>>::Write(*field_, context);
  }

 private:
  M* field_;
};

template <class V>
class ConstantAccess final : public MemberAccess {
 public:
  explicit ConstantAccess(V value) : value_(std::move(value)) {}
  Value Get(void*) const override { return Value::From<V>(value_); }

 private:
  V value_;
};

// A property of class C (void for static properties) with getter G and setter S; either may be
// std::nullptr_t. Instance getters are `R (C::*)() [const]` or `R (*)(const C&)`, instance setters
// `void (C::*)(P)` or `void (*)(C&, P)`; static ones `R (*)()` and `void (*)(P)`.
template <class C, class G, class S>
class PropertyAccess final : public MemberAccess {
 public:
  static constexpr bool kStatic = std::is_void_v<C>;
  static constexpr bool kReadable = !std::is_same_v<G, std::nullptr_t>;
  static constexpr bool kWritable = !std::is_same_v<S, std::nullptr_t>;

  PropertyAccess(G getter, S setter) : getter_(getter), setter_(setter) {}

  Value Get(void* instance) const override {
    if constexpr (kReadable) {
      using R = typename Callable<G>::Return;
      return CallToValue<R>([&]() -> R { return Call(getter_, instance); });
    } else {
      return MemberAccess::Get(instance);
    }
  }

  void Set(void* instance, const Value& value) const override {
    if constexpr (kWritable) {
      Argument<Param> argument(value);
      Call(setter_, instance, argument.Get());
    } else {
      MemberAccess::Set(instance, value);
    }
  }

  void ReadJson(void* instance, const nlohmann::json& j, JsonReadContext& context) const override {
    if constexpr (kWritable) {
      Argument<Param> argument(ReadJsonAs<Param>(j, context));
      Call(setter_, instance, argument.Get());
    }
  }

 private:
  template <class F>
  static constexpr size_t ParamIndex() {
    return !kStatic && Callable<F>::kFree ? 1 : 0;
  }
  static auto ParamOf() {
    if constexpr (kWritable)
      return std::type_identity<ArgAt<S, ParamIndex<S>()>>();
    else
      return std::type_identity<void>();
  }

 public:
  using Param = typename decltype(ParamOf())::type;

 private:
  template <class F, class... A>
  static decltype(auto) Call(F function, void* instance, A&&... arguments) {
    if constexpr (kStatic)
      return std::invoke(function, std::forward<A>(arguments)...);
    else
      return std::invoke(function, *static_cast<C*>(instance), std::forward<A>(arguments)...);
  }

  G getter_;
  S setter_;
};

template <class F>
class MethodAccess final : public MemberAccess {
 public:
  using Traits = Callable<F>;
  using C = typename Traits::Class;
  using R = typename Traits::Return;

  explicit MethodAccess(F function) : function_(function) {}

  Value Invoke(void* instance, const Value& argument) const override {
    if constexpr (Traits::kArity == 0) {
      if (!argument.IsNull()) throw ConversionError("takes no argument, got " + argument.ToString());
      return CallToValue<R>([&]() -> R { return Call(instance); });
    } else {
      Argument<ArgAt<F, 0>> converted(argument);
      return CallToValue<R>([&]() -> R { return Call(instance, converted.Get()); });
    }
  }

  Value ReadJsonArgument(const nlohmann::json& j, JsonReadContext& context) const override {
    if constexpr (Traits::kArity == 1)
      return ReadJsonAs<ArgAt<F, 0>>(j, context);
    else
      return MemberAccess::ReadJsonArgument(j, context);
  }

 private:
  template <class... A>
  decltype(auto) Call(void* instance, A&&... arguments) const {
    if constexpr (Traits::kFree)
      return std::invoke(function_, std::forward<A>(arguments)...);
    else
      return std::invoke(function_, *static_cast<C*>(instance), std::forward<A>(arguments)...);
  }

  F function_;
};

// Events are described (name, type, static or not) but not reached through the registry.
class EventAccess final : public MemberAccess {};

template <class T>
std::unique_ptr<Object> AsObject(std::unique_ptr<T> made) {
  if (static_cast<const void*>(static_cast<Object*>(made.get())) != static_cast<const void*>(made.get()))
    throw std::logic_error(std::string(typeid(T).name()) + " does not share its address with host::Object");
  return made;
}

}  // namespace detail

// Declares the members and facts of T during its registration (see the top of this file).
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& type) : type_(type) {}
  TypeBuilder(const TypeBuilder&) = delete;
  TypeBuilder& operator=(const TypeBuilder&) = delete;

  const TypeInfo& Type() const { return type_; }

  // The registered base class (required for Object classes other than host::Object).
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>(): the type must derive from B");
    static_assert(std::is_base_of_v<Object, B> == std::is_base_of_v<Object, T>,
                  "Base<B>(): an object class's registered base must be an object class");
    Edit().base = &detail::MutableTypeOf<B>();
    return *this;
  }

  // An instance field. A const field is constant (read-only).
  template <class C, class M>
  TypeBuilder& Field(std::string name, M C::*field) {
    static_assert(std::is_base_of_v<C, T>, "Field(): not a member of this type");
    static_assert(!std::is_function_v<M>, "Field(): use Method for member functions");
    detail::CheckHeld<M>();
    MemberInfo::Definition definition = FieldDefinition<M>(std::move(name));
    definition.access = std::make_unique<detail::FieldAccess<C, M>>(field);
    return Add(std::move(definition));
  }

  // A static field. A const one is constant (read-only).
  template <class M>
  TypeBuilder& StaticField(std::string name, M* field) {
    static_assert(!std::is_function_v<M>, "StaticField(): use Method for functions");
    detail::CheckHeld<M>();
    MemberInfo::Definition definition = FieldDefinition<M>(std::move(name));
    definition.isStatic = true;
    definition.access = std::make_unique<detail::StaticFieldAccess<M>>(field);
    return Add(std::move(definition));
  }

  // A named static constant with a fixed value (like a const field of another language).
  template <class V>
  TypeBuilder& Constant(std::string name, V value) {
    using D = std::conditional_t<std::is_convertible_v<V, std::string_view>, std::string, V>;
    detail::CheckHeld<D>();
    MemberInfo::Definition definition = FieldDefinition<const D>(std::move(name));
    definition.isStatic = true;
    definition.access = std::make_unique<detail::ConstantAccess<D>>(D(std::move(value)));
    return Add(std::move(definition));
  }

  // An instance property; pass nullptr as getter for a write-only one.
  template <class G, class S = std::nullptr_t>
  TypeBuilder& Property(std::string name, G getter, S setter = nullptr) {
    return AddProperty<T>(std::move(name), getter, setter);
  }

  // A static property: getter `R (*)()`, setter `void (*)(P)` (either may be nullptr).
  template <class G, class S = std::nullptr_t>
  TypeBuilder& StaticProperty(std::string name, G getter, S setter = nullptr) {
    return AddProperty<void>(std::move(name), getter, setter);
  }

  // A method with 0 or 1 parameter and any return type; a plain function pointer is a static method.
  template <class F>
  TypeBuilder& Method(std::string name, F function) {
    using Traits = detail::Callable<F>;
    static_assert(Traits::kArity <= 1, "Method(): at most one parameter");
    if constexpr (!Traits::kFree) static_assert(std::is_base_of_v<typename Traits::Class, T>, "Method(): not a member");
    MemberInfo::Definition definition;
    definition.name = std::move(name);
    definition.kind = MemberKind::Method;
    definition.declaredType = &TypeOf<std::remove_cvref_t<typename Traits::Return>>();
    definition.isStatic = Traits::kFree;
    definition.isReference = detail::HoldsReference<typename Traits::Return>();
    definition.parameterCount = static_cast<int>(Traits::kArity);
    if constexpr (Traits::kArity == 1) definition.parameterType = &TypeOf<std::remove_cvref_t<detail::ArgAt<F, 0>>>();
    definition.access = std::make_unique<detail::MethodAccess<F>>(function);
    return Add(std::move(definition));
  }

  // An event member (instance or static); described, not invoked through the registry.
  template <class C, class E>
  TypeBuilder& Event(std::string name, E C::*) {
    return AddEvent<E>(std::move(name), false);
  }
  template <class E>
  TypeBuilder& Event(std::string name, E*) {
    return AddEvent<E>(std::move(name), true);
  }

  // An attribute on the member declared just before (on the type when none is declared yet).
  TypeBuilder& Attribute(std::string name, std::string value = {}) {
    if (last_)
      last_->attributes_.emplace_back(std::move(name), std::move(value));
    else
      Edit().attributes.emplace_back(std::move(name), std::move(value));
    return *this;
  }

  // Marks the member declared just before as not public.
  TypeBuilder& Private() {
    if (!last_) throw std::logic_error(type_.Name() + ": Private() needs a member before it");
    last_->public_ = false;
    return *this;
  }

  // How asset stores make assets of this type (and of types deriving from it) from files.
  TypeBuilder& LoadsAssets(AssetLoader loader) {
    Edit().assetLoader = std::move(loader);
    return *this;
  }

  // Order of this type's lifecycle hooks relative to other types (lower first); default 0.
  TypeBuilder& ExecutionOrder(int order) {
    Edit().executionOrder = order;
    return *this;
  }

  // No instances of its own: no factory, no copies; excluded from ConcreteSubclasses.
  TypeBuilder& Abstract() {
    Edit().abstract = true;
    return *this;
  }

  // Completes the description (factories, copy, value operations); called by the registrar.
  void Finish() {
    auto& d = Edit();
    d.cppType = &typeid(T);
    if constexpr (std::is_base_of_v<Object, T>) {
      d.object = true;
      d.valueType = false;
      if (!std::is_same_v<T, Object> && !d.base)
        throw std::logic_error(type_.Name() + ": declare its registered base class with .Base<...>()");
      if constexpr (std::is_same_v<T, Object>)
        d.isInstance = [](const Object&) { return true; };
      else
        d.isInstance = [](const Object& object) { return dynamic_cast<const T*>(&object) != nullptr; };
      if constexpr (std::is_abstract_v<T>) {
        d.abstract = true;
      } else if (!d.abstract) {
        if constexpr (std::is_default_constructible_v<T>)
          d.create = []() { return detail::AsObject(std::make_unique<T>()); };
        if constexpr (std::is_copy_constructible_v<T>)
          d.clone = [](const Object& original) {
            if (typeid(original) != typeid(T))
              throw std::invalid_argument("cannot copy an object of another type as " + TypeOf<T>().Name());
            return detail::AsObject(std::make_unique<T>(static_cast<const T&>(original)));
          };
      }
    } else {
      d.valueType = true;
      d.ops = detail::ValueOpsFor<T>();
    }
    d.registered = true;
  }

 private:
  auto& Edit() { return detail::TypeEditor::Of(type_); }

  template <class M>
  MemberInfo::Definition FieldDefinition(std::string name) {
    using D = std::remove_cv_t<M>;
    MemberInfo::Definition definition;
    definition.name = std::move(name);
    definition.kind = MemberKind::Field;
    definition.declaredType = &TypeOf<D>();
    definition.isConstant = std::is_const_v<M>;
    definition.isReference = detail::IsRef<D>::value;
    definition.canRead = true;
    definition.canWrite = !std::is_const_v<M>;
    return definition;
  }

  template <class C, class G, class S>
  TypeBuilder& AddProperty(std::string name, G getter, S setter) {
    using Access = detail::PropertyAccess<C, G, S>;
    static_assert(Access::kReadable || Access::kWritable, "Property(): needs a getter or a setter");
    MemberInfo::Definition definition;
    definition.name = std::move(name);
    definition.kind = MemberKind::Property;
    definition.isStatic = std::is_void_v<C>;
    definition.canRead = Access::kReadable;
    definition.canWrite = Access::kWritable;
    if constexpr (Access::kReadable) {
      using R = typename detail::Callable<G>::Return;
      definition.declaredType = &TypeOf<std::remove_cvref_t<R>>();
      definition.isReference = detail::HoldsReference<R>();
    } else {
      using P = typename Access::Param;
      definition.declaredType = &TypeOf<std::remove_cvref_t<P>>();
      definition.isReference = detail::HoldsReference<P>();
    }
    definition.access = std::make_unique<Access>(getter, setter);
    return Add(std::move(definition));
  }

  template <class E>
  TypeBuilder& AddEvent(std::string name, bool isStatic) {
    MemberInfo::Definition definition;
    definition.name = std::move(name);
    definition.kind = MemberKind::Event;
    definition.declaredType = &TypeOf<E>();
    definition.isStatic = isStatic;
    definition.access = std::make_unique<detail::EventAccess>();
    return Add(std::move(definition));
  }

  TypeBuilder& Add(MemberInfo::Definition definition) {
    last_ = &detail::TypeEditor::AddMember(type_, std::make_unique<MemberInfo>(type_, std::move(definition)));
    return *this;
  }

  TypeInfo& type_;
  MemberInfo* last_ = nullptr;
};

namespace detail {

// Runs the registration of T (its HOST_REGISTER body) and adds T to the registry.
template <class T>
struct Registrar {
  explicit Registrar(const char* name) {
    TypeInfo& info = MutableTypeOf<T>();
    auto& d = TypeEditor::Of(info);
    if (d.registered) throw std::logic_error(std::string(name) + " is registered twice");
    d.name = name;
    TypeBuilder<T> builder(info);
    Registration<T>::Describe(builder);
    builder.Finish();
    Registry::Global().Add(info);
  }
};

// Registers enumeration E with its names and values.
template <class E>
struct EnumRegistrar {
  EnumRegistrar(const char* name, std::initializer_list<std::pair<const char*, E>> entries) {
    static_assert(std::is_enum_v<E>, "HOST_REGISTER_ENUM needs an enum");
    TypeInfo& info = MutableTypeOf<E>();
    auto& d = TypeEditor::Of(info);
    if (d.registered) throw std::logic_error(std::string(name) + " is registered twice");
    d.name = name;
    for (const auto& [entryName, value] : entries)
      d.enumEntries.push_back({entryName, static_cast<std::int64_t>(value)});
    d.cppType = &typeid(E);
    d.registered = true;
    Registry::Global().Add(info);
  }
};

}  // namespace detail

}  // namespace host

#define HOST_REGISTRY_CONCAT_(a, b) a##b
#define HOST_REGISTRY_CONCAT(a, b) HOST_REGISTRY_CONCAT_(a, b)

// Registers class Type under `Name`; followed by the registration body (see the top of the file).
#define HOST_REGISTER_NAMED(Type, Name)                                                              \
  template <>                                                                                        \
  void ::host::detail::Registration<Type>::Describe(::host::TypeBuilder<Type>& type);                \
  static const ::host::detail::Registrar<Type> HOST_REGISTRY_CONCAT(hostRegistrar_, __LINE__){Name}; \
  template <>                                                                                        \
  void ::host::detail::Registration<Type>::Describe([[maybe_unused]] ::host::TypeBuilder<Type>& type)

// Registers class Type under its spelled name.
#define HOST_REGISTER(Type) HOST_REGISTER_NAMED(Type, #Type)

// Registers enum E under `Name` with {"Name", E::Value} pairs.
#define HOST_REGISTER_ENUM_NAMED(E, Name, ...) \
  static const ::host::detail::EnumRegistrar<E> HOST_REGISTRY_CONCAT(hostEnumRegistrar_, __LINE__) { Name, __VA_ARGS__ }

// Registers enum E under its spelled name.
#define HOST_REGISTER_ENUM(E, ...) HOST_REGISTER_ENUM_NAMED(E, #E, __VA_ARGS__)
