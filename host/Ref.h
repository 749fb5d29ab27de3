#pragma once

#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "host/Object.h"

namespace host {

class RefBase;

// While alive, Refs copied from references into `sources` are queued for retargeting to the
// matching copies; used when a template object tree is cloned.
class RefCloneScope {
 public:
  RefCloneScope();
  ~RefCloneScope();
  RefCloneScope(const RefCloneScope&) = delete;
  RefCloneScope& operator=(const RefCloneScope&) = delete;

  // Declares that `copy` is the clone of `original`.
  void Map(const Object* original, Object* copy);
  // Retargets every queued Ref whose target has a clone.
  void Apply();

  static RefCloneScope* Current();
  void Queue(RefBase* ref);

 private:
  std::vector<std::pair<const Object*, Object*>> map_;
  std::vector<RefBase*> queued_;
  RefCloneScope* previous_;
};

// Untyped part of Ref: a weak pointer that reads null once its target is removed.
class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(Object* target) { Reset(target); }
  RefBase(const RefBase& other) : token_(other.token_) { QueueForClone(); }
  RefBase& operator=(const RefBase& other) {
    token_ = other.token_;
    QueueForClone();
    return *this;
  }

  Object* GetObject() const { return token_ ? token_->object : nullptr; }
  void Reset(Object* target = nullptr) { token_ = target ? target->Token() : nullptr; }

 private:
  void QueueForClone() {
    if (token_ && token_->object)
      if (auto* scope = RefCloneScope::Current()) scope->Queue(this);
  }
  std::shared_ptr<LifeToken> token_;
};

// Weak reference to an object or component of type T. Compares equal to nullptr once the target
// has been removed; `->` on a null Ref throws NullReferenceError.
template <class T>
class Ref : public RefBase {
 public:
  using element_type = T;
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : RefBase(const_cast<Object*>(static_cast<const Object*>(target))) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return static_cast<T*>(GetObject()); }
  T* operator->() const {
    T* target = Get();
    if (!target) throw NullReferenceError(std::string("null reference to ") + typeid(T).name());
    return target;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  template <class U>
  friend bool operator==(const Ref& a, const Ref<U>& b) {
    return a.GetObject() == b.GetObject();
  }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
};

}  // namespace host
