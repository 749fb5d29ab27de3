#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/platform/Logger.h"

namespace host {

// Listeners added from code to a UI event (a button's click, a slider's change), called in the order
// added. Copies start empty: listeners belong to the element they were added to, not to its clones.
template <class... Args>
class ListenerList {
 public:
  using Id = int;

  ListenerList() = default;
  ListenerList(const ListenerList&) {}
  ListenerList& operator=(const ListenerList&) { return *this; }

  // Adds `listener`; the id removes it. Throws std::invalid_argument for an empty function.
  Id Add(std::function<void(Args...)> listener) {
    if (!listener) throw std::invalid_argument("empty UI listener");
    listeners_.emplace_back(++lastId_, std::move(listener));
    return lastId_;
  }
  // Removes the listener `id`; false when there is none.
  bool Remove(Id id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->first == id) {
        listeners_.erase(it);
        return true;
      }
    return false;
  }
  void Clear() { listeners_.clear(); }
  size_t Count() const { return listeners_.size(); }

  // Calls each listener on a snapshot (added or removed meanwhile: from the next call). A throwing
  // listener is logged to `log` as an error naming `event`; the rest still run.
  void Invoke(Logger& log, const std::string& event, Args... args) const {
    auto snapshot = listeners_;
    for (const auto& entry : snapshot) {
      try {
        entry.second(args...);
      } catch (const std::exception& error) {
        log.Error(event + " listener failed: " + error.what());
      }
    }
  }

 private:
  std::vector<std::pair<Id, std::function<void(Args...)>>> listeners_;
  Id lastId_ = 0;
};

}  // namespace host
