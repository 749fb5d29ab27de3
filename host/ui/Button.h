#pragma once

#include <functional>

#include "host/CallbackList.h"
#include "host/ui/ListenerList.h"
#include "host/ui/Selectable.h"

namespace host {

// A UI button. A click (press and release over it, or Click()) raises the scene's `onClick` calls
// and then the listeners added from code, in the order added.
class Button : public Selectable {
 public:
  CallbackList onClick;

  // Adds a listener called on every click; the id removes it.
  int AddListener(std::function<void()> listener) { return listeners_.Add(std::move(listener)); }
  bool RemoveListener(int id) { return listeners_.Remove(id); }
  void RemoveAllListeners() { listeners_.Clear(); }
  size_t ListenerCount() const { return listeners_.Count(); }

  // Clicks the button as the pointer would: only when it is active, enabled and interactable.
  // Returns whether it clicked.
  bool Click();

  void OnPointerClick(const PointerEvent&) override { Click(); }

 private:
  ListenerList<> listeners_;
};

}  // namespace host
