#pragma once

#include "host/Component.h"
#include "host/Engine.h"
#include "host/Ref.h"

// Base of singleton components of type T whose one instance survives scene loads. The first one
// created becomes `instance` and is kept across loads; a later one destroys its own scene object.
template <class T>
class SingletonMono : public host::Component {
 public:
  // The one instance (reads null once it is gone).
  static inline host::Ref<T> instance;
  static host::Ref<T> Instance() { return instance; }

  void OnCreate() override {
    if (instance && instance.Get() != this) {
      GetEngine().Destroy(GetOwner());
      return;
    }
    instance = static_cast<T*>(this);
    GetEngine().KeepAcrossLoads(GetOwner());
  }
};
