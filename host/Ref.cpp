/*
 * Collects the Refs copied while a scope is current and, on Apply, points those whose target was
 * mapped at the target's copy. Scopes nest through a per-thread pointer, so they must be destroyed
 * in reverse order of creation.
 */
#include "host/Ref.h"

#include <algorithm>

namespace host {

namespace {
thread_local RefCloneScope* currentScope = nullptr;
}

RefCloneScope::RefCloneScope() : previous_(currentScope) { currentScope = this; }

RefCloneScope::~RefCloneScope() { currentScope = previous_; }

RefCloneScope* RefCloneScope::Current() { return currentScope; }

void RefCloneScope::Map(const Object* original, Object* copy) { map_.emplace_back(original, copy); }

void RefCloneScope::Queue(RefBase* ref) { queued_.push_back(ref); }

void RefCloneScope::Apply() {
  // Sorted by original so each target can be found by binary search.
  std::sort(map_.begin(), map_.end());
  // Retargeting copies no Ref, so nothing is queued while we walk the list.
  RefCloneScope* saved = currentScope;
  currentScope = nullptr;
  for (RefBase* ref : queued_) {
    const Object* target = ref->GetObject();
    auto it = std::lower_bound(map_.begin(), map_.end(), std::pair<const Object*, Object*>(target, nullptr));
    if (it != map_.end() && it->first == target) ref->Reset(it->second);
  }
  queued_.clear();
  currentScope = saved;
}

}  // namespace host
