#pragma once

#include <algorithm>
#include <vector>

#include "host/input/InputAction.h"

// Helpers shared by the generated-style action wrappers (PlayerInput, NewControls).
namespace action_callbacks {

// One handler for all three phases of an action, added or removed together.
template <class Interface>
void HookPhases(host::InputAction& action, Interface* instance,
                void (Interface::*method)(const host::InputAction::CallbackContext&), bool add) {
  for (auto* phase : {&action.started, &action.performed, &action.canceled}) {
    if (add)
      phase->Add(instance, method);
    else
      phase->Remove(instance, method);
  }
}

// The callback-interface list of one view: each interface once, subscribed while listed.
template <class Interface, class Subscribe>
void AddInterface(std::vector<Interface*>& list, Interface* instance, Subscribe subscribe) {
  if (!instance || std::find(list.begin(), list.end(), instance) != list.end()) return;
  list.push_back(instance);
  subscribe(instance, true);
}

template <class Interface, class Subscribe>
void RemoveInterface(std::vector<Interface*>& list, Interface* instance, Subscribe subscribe) {
  auto it = std::find(list.begin(), list.end(), instance);
  if (it == list.end()) return;
  list.erase(it);
  subscribe(instance, false);
}

}  // namespace action_callbacks
