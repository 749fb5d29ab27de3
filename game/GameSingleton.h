#pragma once

#include "host/Component.h"
#include "host/Engine.h"
#include "host/Ref.h"

// What a duplicate of a scene singleton removes: its whole scene object, or only itself.
enum class DuplicateRemoval { Object, Component };

// The rule every scene singleton applies when created: the first becomes `instance`, a later copy
// removes itself. Returns false for a duplicate (the caller then stops its creation work).
template <class T>
bool ClaimSingleton(host::Ref<T>& instance, T& self, DuplicateRemoval removal = DuplicateRemoval::Object) {
  if (instance && instance.Get() != &self) {
    if (removal == DuplicateRemoval::Object)
      self.GetEngine().Destroy(self.GetOwner());
    else
      self.GetEngine().Destroy(static_cast<host::Component&>(self));
    return false;
  }
  instance = &self;
  return true;
}
