/*
 * Holds one value whose type is known only at run time, converts it, and forwards container calls
 * to its TypeInfo. `storage_` decides which members count: `type_` with `buffer_` or `pointer_`
 * for values and views, `token_` alone for references. Owned values are built by Emplace or
 * MakeDefault and released by Reset, through the ValueOps of their type. Conversions go through
 * WriteSlot, which copies equal types, passes numbers and enums to WriteNumber and ends in
 * CannotAssign for other pairs. The checks come before the write, so a refused value leaves the
 * target as it was.
 */
#include "host/registry/Value.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <new>

#include "host/registry/ConversionError.h"
#include "host/registry/Registry.h"

namespace host {

namespace {

// Kinds that an enum value may be written to. Float and Double are left out, so WriteNumber
// refuses an enum for them although it takes an int.
bool IsIntegerKind(TypeKind kind) {
  return kind == TypeKind::Int || kind == TypeKind::UInt || kind == TypeKind::Int64 || kind == TypeKind::Enum;
}

// A number read from storage, whole or floating.
struct Number {
  // Selects the member that counts: `integer` when true, `real` when false. The other one is just
  // 0.
  bool whole;
  std::int64_t integer;
  double real;
};

// Integers stay in 64 bits instead of passing through double, which would round values beyond
// 2^53, such as 9007199254740993. `type` must be the type really stored at `address`, since the
// casts rely on it.
Number ReadNumber(const void* address, const TypeInfo& type) {
  switch (type.Kind()) {
    case TypeKind::Int: return {true, *static_cast<const int*>(address), 0.0};
    case TypeKind::UInt: return {true, *static_cast<const unsigned*>(address), 0.0};
    case TypeKind::Int64: return {true, *static_cast<const std::int64_t*>(address), 0.0};
    case TypeKind::Enum: return {true, type.ReadEnum(address), 0.0};
    case TypeKind::Float: return {false, 0, *static_cast<const float*>(address)};
    case TypeKind::Double: return {false, 0, *static_cast<const double*>(address)};
    default: throw std::logic_error("not a number: " + type.Name());
  }
}

// The null test has to come first: Type() returns null for a null value and for a reference whose
// object is gone.
std::string Describe(const Value& value) {
  if (value.IsNull()) return "null";
  const std::string typeName = value.Type()->Name();
  if (value.IsReference()) return typeName + " object";
  if (value.Type()->IsString()) return "string \"" + value.AsString() + "\"";
  return typeName + " " + value.ToString();
}

// Builds the text from both sides, for example `cannot assign string "abc" to`, then the target's
// name and the reason in brackets if there is one.
[[noreturn]] void CannotAssign(const Value& value, const TypeInfo& type, const char* reason = nullptr) {
  std::string message = "cannot assign " + Describe(value) + " to " + type.Name();
  if (reason) message += std::string(" (") + reason + ")";
  throw ConversionError(message);
}

// Gives the number as an integer without rounding: 3.0 becomes 3, while 3.5, infinity and NaN are
// refused. `value` and `type` serve only the error message.
std::int64_t WholeValue(const Number& number, const Value& value, const TypeInfo& type) {
  if (number.whole) return number.integer;
  if (!std::isfinite(number.real) || number.real != std::trunc(number.real))
    CannotAssign(value, type, "not a whole number");
  // The limits are -2^63 and 2^63. The lower one fits in int64 and is allowed; the upper one is
  // one more than the largest int64, hence `>=`. Casting a double outside this range would be
  // undefined behaviour.
  if (number.real < -9.2233720368547758e18 || number.real >= 9.2233720368547758e18)
    CannotAssign(value, type, "out of range");
  return static_cast<std::int64_t>(number.real);
}

// `value` must hold a number or an enum, otherwise ReadNumber throws. WriteSlot checks this before
// calling.
void WriteNumber(void* address, const TypeInfo& type, const Value& value) {
  const Number number = ReadNumber(value.Address(), *value.Type());
  if (value.Type()->IsEnum() && !IsIntegerKind(type.Kind())) CannotAssign(value, type);
  switch (type.Kind()) {
    case TypeKind::Int:
    case TypeKind::UInt:
    case TypeKind::Int64: {
      std::int64_t whole = WholeValue(number, value, type);
      std::int64_t low = type.Kind() == TypeKind::Int    ? std::numeric_limits<int>::min()
                         : type.Kind() == TypeKind::UInt ? 0
                                                         : std::numeric_limits<std::int64_t>::min();
      std::int64_t high = type.Kind() == TypeKind::Int    ? std::numeric_limits<int>::max()
                          : type.Kind() == TypeKind::UInt ? std::numeric_limits<unsigned>::max()
                                                          : std::numeric_limits<std::int64_t>::max();
      // The comparison is made in 64 bits, before narrowing. So -1 is refused for UInt rather than
      // wrapping to 4294967295, and 3000000000 fits UInt but not a 32-bit Int.
      if (whole < low || whole > high) CannotAssign(value, type, "out of range");
      if (type.Kind() == TypeKind::Int) *static_cast<int*>(address) = static_cast<int>(whole);
      if (type.Kind() == TypeKind::UInt) *static_cast<unsigned*>(address) = static_cast<unsigned>(whole);
      if (type.Kind() == TypeKind::Int64) *static_cast<std::int64_t*>(address) = whole;
      return;
    }
    case TypeKind::Enum: {
      std::int64_t whole = WholeValue(number, value, type);
      // Only numbers that have a registered name are accepted, so a combination of flags needs a
      // name of its own to be written.
      if (!type.EnumName(whole)) CannotAssign(value, type, "no such value");
      type.WriteEnum(address, whole);
      return;
    }
    case TypeKind::Float: {
      double real = number.whole ? static_cast<double>(number.integer) : number.real;
      // Tested in double because casting a finite value beyond float's range is undefined.
      // Infinity from a double is refused too, while NaN compares false and passes.
      if (std::abs(real) > std::numeric_limits<float>::max()) CannotAssign(value, type, "out of range");
      *static_cast<float*>(address) = static_cast<float>(real);
      return;
    }
    case TypeKind::Double:
      *static_cast<double*>(address) = number.whole ? static_cast<double>(number.integer) : number.real;
      return;
    default: CannotAssign(value, type);
  }
}

// `%g` keeps six significant digits, so 0.5 gives "0.5" and 1234567 gives "1.23457e+06". The text
// is for display and may not read back as the same number.
std::string FormatReal(double real) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", real);
  return text;
}

}  // namespace

// Starts as Null and takes the other form only once its content is in place. Owned values are
// duplicated; views and references go on sharing their target.
Value::Value(const Value& other) : storage_(Storage::Null) {
  switch (other.storage_) {
    case Storage::Null: break;
    case Storage::Inline:
    case Storage::Heap: Emplace(*other.type_, const_cast<void*>(other.Address()), false); break;
    case Storage::View:
      storage_ = Storage::View;
      type_ = other.type_;
      pointer_ = other.pointer_;
      break;
    case Storage::Reference:
      storage_ = Storage::Reference;
      token_ = other.token_;
      break;
  }
}

// Owned values and references leave `other` null. A moved-from view keeps its address, which is
// harmless because a view releases nothing.
Value::Value(Value&& other) noexcept : storage_(other.storage_), type_(other.type_) {
  switch (other.storage_) {
    case Storage::Null: break;
    case Storage::Inline:
      // Can't throw, as this noexcept constructor needs: Emplace puts a type in `buffer_` only if
      // its move constructor is noexcept. The moved-from object still has to be destroyed, which
      // the Reset below does.
      type_->Ops()->moveConstruct(buffer_, other.buffer_);
      other.Reset();
      break;
    case Storage::Heap:
      pointer_ = other.pointer_;
      other.storage_ = Storage::Null;
      other.type_ = nullptr;
      break;
    case Storage::View: pointer_ = other.pointer_; break;
    case Storage::Reference:
      token_ = std::move(other.token_);
      other.storage_ = Storage::Null;
      break;
  }
}

// The copy is made before anything is released, so if copying throws, this value keeps its old
// content.
Value& Value::operator=(const Value& other) {
  if (this != &other) {
    Value copy(other);
    *this = std::move(copy);
  }
  return *this;
}

// Reset leaves `token_` empty, so constructing over this object without running its destructor
// loses no shared count. The self test matters because Reset would destroy the source.
Value& Value::operator=(Value&& other) noexcept {
  if (this != &other) {
    Reset();
    new (this) Value(std::move(other));
  }
  return *this;
}

Value::~Value() { Reset(); }

// Leaves the Null form, so a second call does nothing. `type_` is cleared last because destroying
// and freeing need its operations and alignment.
void Value::Reset() {
  switch (storage_) {
    case Storage::Inline: type_->Ops()->destroy(buffer_); break;
    case Storage::Heap:
      type_->Ops()->destroy(pointer_);
      ::operator delete(pointer_, std::align_val_t(type_->Ops()->align));
      break;
    case Storage::Reference: token_.reset(); break;
    case Storage::Null:
    case Storage::View: break;
  }
  storage_ = Storage::Null;
  type_ = nullptr;
}

// Call it on an empty value only: old content would be overwritten without being released. Even
// with `move`, the caller still owns the object at `source` and must destroy it.
void Value::Emplace(const TypeInfo& type, void* source, bool move) {
  const ValueOps* ops = type.Ops();
  if (!ops) throw std::logic_error("values of " + type.Name() + " cannot be held (not registered as a value)");
  // `buffer_` takes types of up to 32 bytes with ordinary alignment and a noexcept move; a 64-byte
  // struct goes to the heap. Heap values move by handing over the pointer, so their own move
  // constructor may throw.
  if (ops->size <= kInlineSize && ops->align <= alignof(std::max_align_t) && ops->nothrowMove) {
    if (move)
      ops->moveConstruct(buffer_, source);
    else
      ops->copyConstruct(buffer_, source);
    storage_ = Storage::Inline;
  } else {
    void* memory = ::operator new(ops->size, std::align_val_t(ops->align));
    try {
      if (move)
        ops->moveConstruct(memory, source);
      else
        ops->copyConstruct(memory, source);
    } catch (...) {
      ::operator delete(memory, std::align_val_t(ops->align));
      throw;
    }
    pointer_ = memory;
    storage_ = Storage::Heap;
  }
  // Set only after construction succeeded. If it throws, the value is still Null and its
  // destructor won't touch a half-built object.
  type_ = &type;
}

Value Value::Reference(Object* object) {
  Value result;
  if (object) {
    result.storage_ = Storage::Reference;
    result.token_ = object->Token();
  }
  return result;
}

// Doesn't touch the storage or need ValueOps, so types that can't be copied can be viewed as well.
Value Value::View(void* address, const TypeInfo& type) {
  Value result;
  result.storage_ = Storage::View;
  result.type_ = &type;
  result.pointer_ = address;
  return result;
}

Value Value::Copy(const void* address, const TypeInfo& type) {
  Value result;
  result.Emplace(type, const_cast<void*>(address), false);
  return result;
}

// Throws std::logic_error for a type without ValueOps or without a default constructor, so
// ConvertTo can fail that way too.
Value Value::MakeDefault(const TypeInfo& type) {
  const ValueOps* ops = type.Ops();
  if (!ops || !ops->defaultConstruct) throw std::logic_error(type.Name() + " has no default value");
  alignas(std::max_align_t) unsigned char local[kInlineSize];
  // Small values are built in a local buffer and moved by Emplace, which picks the final place. A
  // 16-byte type whose move may throw still ends up on the heap.
  if (ops->size <= kInlineSize && ops->align <= alignof(std::max_align_t)) {
    ops->defaultConstruct(local);
    Value result;
    try {
      result.Emplace(type, local, true);
    } catch (...) {
      ops->destroy(local);
      throw;
    }
    // Moving out of `local` doesn't end its lifetime, so it is destroyed here on success and in
    // the handler on failure.
    ops->destroy(local);
    return result;
  }
  void* memory = ::operator new(ops->size, std::align_val_t(ops->align));
  try {
    ops->defaultConstruct(memory);
  } catch (...) {
    ::operator delete(memory, std::align_val_t(ops->align));
    throw;
  }
  // Nothing from here on can throw, so ownership of `memory` passes to `result` without a gap.
  Value result;
  result.storage_ = Storage::Heap;
  result.type_ = &type;
  result.pointer_ = memory;
  return result;
}

Value Value::ReadSlot(void* address, const TypeInfo& type, bool reference) {
  if (reference) return Reference(static_cast<RefBase*>(address)->GetObject());
  if (type.IsSequence() || type.IsDictionary()) return View(address, type);
  return Copy(address, type);
}

// A reference slot accepts null, which clears it, or an object that is an instance of `type`.
// Other slots accept neither null nor references.
void Value::WriteSlot(void* address, const TypeInfo& type, bool reference, const Value& value) {
  if (reference) {
    auto* ref = static_cast<RefBase*>(address);
    if (value.IsNull()) {
      ref->Reset();
      return;
    }
    Object* object = value.AsObject();
    if (!object) CannotAssign(value, type);
    if (!type.IsInstance(*object)) CannotAssign(value, type);
    ref->Reset(object);
    return;
  }
  if (value.IsNull() || value.IsReference()) CannotAssign(value, type);
  const TypeInfo& from = *value.type_;
  // Types are compared by address, which relies on each type having a single TypeInfo.
  if (&from == &type) {
    // Writing a view back to the storage it points at would assign the object to itself, so that
    // case is skipped.
    if (address != value.Address()) type.Ops()->copyAssign(address, value.Address());
    return;
  }
  if ((type.IsNumeric() || type.IsEnum()) && (from.IsNumeric() || from.IsEnum())) {
    WriteNumber(address, type, value);
    return;
  }
  CannotAssign(value, type);
}

bool Value::IsNull() const {
  // The shared token outlives the object, so it can still be asked after the object is gone.
  if (storage_ == Storage::Reference) return !token_->object;
  return storage_ == Storage::Null;
}

// References keep `type_` null and look the type up on each call, so the answer follows the object
// itself and not the type of the slot it was read from.
const TypeInfo* Value::Type() const {
  if (storage_ == Storage::Reference) {
    Object* object = token_->object;
    return object ? Registry::Global().RuntimeType(*object) : nullptr;
  }
  return type_;
}

void* Value::Address() {
  switch (storage_) {
    case Storage::Inline: return buffer_;
    case Storage::Heap:
    case Storage::View: return pointer_;
    default: return nullptr;
  }
}

const void* Value::Address() const { return const_cast<Value*>(this)->Address(); }

Object* Value::AsObject() const { return storage_ == Storage::Reference ? token_->object : nullptr; }

bool Value::AsBool() const { return To<bool>(); }
int Value::AsInt() const { return To<int>(); }
std::int64_t Value::AsInt64() const { return To<std::int64_t>(); }
float Value::AsFloat() const { return To<float>(); }
double Value::AsDouble() const { return To<double>(); }

const std::string& Value::AsString() const {
  if (const std::string* text = As<std::string>()) return *text;
  throw ConversionError("expected a string, got " + Describe(*this));
}

Value Value::ConvertTo(const TypeInfo& type) const {
  if (type.IsObject() || (type.Kind() == TypeKind::Class && !type.Ops())) {
    // Writing into a temporary RefBase serves only as the type check. The result is this same
    // reference, or null if this value is null.
    RefBase checked;
    WriteSlot(&checked, type, true, *this);
    return *this;
  }
  // A view of the right type is excluded, because copying it would copy the address and the result
  // would not be owned.
  if (type_ == &type && storage_ != Storage::View) return *this;
  Value result = MakeDefault(type);
  WriteSlot(result.Address(), type, false, *this);
  return result;
}

Value Value::Owned() const { return storage_ == Storage::View ? Copy(pointer_, *type_) : *this; }

std::string Value::ToString() const {
  if (IsNull()) return "null";
  const TypeInfo& type = *Type();
  if (IsReference()) return type.Name();
  const void* p = Address();
  // Reads `n` floats in a row starting at `v`, so the components must lie next to each other.
  auto floats = [](const float* v, int n) {
    std::string text = "(";
    for (int i = 0; i < n; ++i) {
      if (i) text += ", ";
      text += FormatReal(v[i]);
    }
    return text + ")";
  };
  switch (type.Kind()) {
    case TypeKind::Bool: return *static_cast<const bool*>(p) ? "true" : "false";
    case TypeKind::Int: return std::to_string(*static_cast<const int*>(p));
    case TypeKind::UInt: return std::to_string(*static_cast<const unsigned*>(p));
    case TypeKind::Int64: return std::to_string(*static_cast<const std::int64_t*>(p));
    case TypeKind::Float: return FormatReal(*static_cast<const float*>(p));
    case TypeKind::Double: return FormatReal(*static_cast<const double*>(p));
    case TypeKind::String: return *static_cast<const std::string*>(p);
    case TypeKind::Enum: {
      const std::int64_t number = type.ReadEnum(p);
      const std::string* name = type.EnumName(number);
      // An enum number without a registered name is shown as the number.
      return name ? *name : std::to_string(number);
    }
    case TypeKind::Vector2: return floats(&static_cast<const glm::vec2*>(p)->x, 2);
    case TypeKind::Vector3: return floats(&static_cast<const glm::vec3*>(p)->x, 3);
    case TypeKind::Vector4: return floats(&static_cast<const glm::vec4*>(p)->x, 4);
    case TypeKind::Quaternion: {
      const auto& q = *static_cast<const glm::quat*>(p);
      // Copied one by one because the order of a quaternion's members in memory depends on how glm
      // is configured.
      const float xyzw[4] = {q.x, q.y, q.z, q.w};
      return floats(xyzw, 4);
    }
    case TypeKind::Color: return "RGBA" + floats(&static_cast<const Color*>(p)->r, 4);
    case TypeKind::Array:
    // Gives the size, not the elements: a list of three ends in "(3)".
    case TypeKind::List: return type.Name() + "(" + std::to_string(type.Length(p)) + ")";
    case TypeKind::Dictionary: return type.Name() + "(" + std::to_string(type.Count(p)) + ")";
    default: return type.Name();
  }
}

// Shared entry of the container calls; `what` names the caller in the message. It tests for
// storage, not for the kind of type. Constness is dropped because the TypeInfo calls are shared by
// reading and changing methods.
void* Value::ContainerAddress(const char* what) const {
  if (!type_ || (storage_ != Storage::Inline && storage_ != Storage::Heap && storage_ != Storage::View))
    throw std::invalid_argument(std::string(what) + " needs a container, not " + Describe(*this));
  return const_cast<void*>(Address());
}

size_t Value::Length() const {
  void* address = ContainerAddress("Length");
  return type_->Length(address);
}

std::vector<size_t> Value::Dimensions() const {
  void* address = ContainerAddress("Dimensions");
  return type_->Dimensions(address);
}

void Value::Resize(std::span<const size_t> dims) {
  void* address = ContainerAddress("Resize");
  type_->Resize(address, dims);
}

Value Value::GetElement(std::span<const size_t> index) const {
  void* address = ContainerAddress("GetElement");
  return type_->GetElement(address, index);
}

// The span points into the list's temporary array, which lives until the call is over.
Value Value::GetElement(std::initializer_list<size_t> index) const {
  return GetElement(std::span<const size_t>(index.begin(), index.size()));
}

void Value::SetElement(std::span<const size_t> index, const Value& value) {
  void* address = ContainerAddress("SetElement");
  type_->SetElement(address, index, value);
}

void Value::SetElement(std::initializer_list<size_t> index, const Value& value) {
  SetElement(std::span<const size_t>(index.begin(), index.size()), value);
}

size_t Value::Count() const {
  void* address = ContainerAddress("Count");
  return type_->Count(address);
}

std::vector<Value> Value::Keys() const {
  void* address = ContainerAddress("Keys");
  return type_->Keys(address);
}

std::vector<Value> Value::Values() const {
  void* address = ContainerAddress("Values");
  return type_->Values(address);
}

bool Value::ContainsKey(const Value& key) const {
  void* address = ContainerAddress("ContainsKey");
  return type_->ContainsKey(address, key);
}

Value Value::Get(const Value& key) const {
  void* address = ContainerAddress("Get");
  return type_->Get(address, key);
}

// Through a view the entry lands in the viewed dictionary; on an owned value it changes this copy
// alone.
void Value::Set(const Value& key, const Value& value) {
  void* address = ContainerAddress("Set");
  type_->Set(address, key, value);
}

bool Value::Remove(const Value& key) {
  void* address = ContainerAddress("Remove");
  return type_->Remove(address, key);
}

}  // namespace host
