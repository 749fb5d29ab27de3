#pragma once

#include <array>
#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "host/AtomicSharedPtr.h"

namespace host {

// A class-level list of handlers, e.g. `static inline host::StaticEvent<> dayDone;`.
//
// Handlers are called in the order they were added. Raise works on a snapshot of the list: a
// handler added during a raise is first called by the next raise, and one removed during a raise
// is still called by that raise if it had not run yet. Add and Remove copy the list and swap the
// copy in atomically, so they may be called from any thread without losing each other's updates.
// Like a multicast delegate, adding the same handler twice calls it twice, and Remove takes out
// the most recently added match. An exception from a handler propagates out of Raise and the
// remaining handlers of that raise are skipped.
template <class... Args>
class StaticEvent {
 public:
  // Identifies a handler added as a function object.
  using HandlerId = std::uint64_t;

  constexpr StaticEvent() noexcept = default;
  StaticEvent(const StaticEvent&) = delete;
  StaticEvent& operator=(const StaticEvent&) = delete;

  // Adds `(owner->*method)(args...)`; identified by the pair (owner, method) for Remove.
  // The owner must outlive its subscription. Throws std::invalid_argument for a null owner.
  template <class Target, class Owner>
  requires std::derived_from<Target, Owner>
  void Add(Target* target, void (Owner::*method)(Args...)) {
    if (!target || !method) throw std::invalid_argument("StaticEvent::Add: null owner or method");
    Owner* owner = target;
    Handler handler;
    handler.owner = owner;
    handler.method = MethodBytes(method);
    handler.call = [owner, method](Args... args) { (owner->*method)(args...); };
    Update([&](std::vector<Handler>& list) {
      list.push_back(handler);
      return true;
    });
  }

  // Removes the most recently added handler (owner, method). Returns false if there was none.
  template <class Target, class Owner>
  requires std::derived_from<Target, Owner>
  bool Remove(Target* target, void (Owner::*method)(Args...)) {
    const void* owner = static_cast<Owner*>(target);
    const MethodKey key = MethodBytes(method);
    return Update([&](std::vector<Handler>& list) {
      for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->id == 0 && it->owner == owner && it->method == key) {
          list.erase(std::next(it).base());
          return true;
        }
      }
      return false;
    });
  }

  // Adds a function object; returns the id that removes it. Throws std::invalid_argument if empty.
  HandlerId Add(std::function<void(Args...)> function) {
    if (!function) throw std::invalid_argument("StaticEvent::Add: empty handler");
    Handler handler;
    handler.id = nextId_.fetch_add(1, std::memory_order_relaxed);
    handler.call = std::move(function);
    Update([&](std::vector<Handler>& list) {
      list.push_back(handler);
      return true;
    });
    return handler.id;
  }

  // Removes the function object added with `id`. Returns false if it is not in the list.
  bool Remove(HandlerId id) {
    if (id == 0) return false;
    return Update([id](std::vector<Handler>& list) {
      return std::erase_if(list, [id](const Handler& h) { return h.id == id; }) > 0;
    });
  }

  // Calls every handler in the list as it is now, in subscription order.
  void Raise(Args... args) const {
    const std::shared_ptr<const std::vector<Handler>> snapshot = handlers_.load();
    if (!snapshot) return;
    for (const Handler& handler : *snapshot) handler.call(args...);
  }

  // Number of handlers in the list.
  std::size_t Count() const {
    const auto snapshot = handlers_.load();
    return snapshot ? snapshot->size() : 0;
  }

  // Removes every handler.
  void Clear() { handlers_.store(nullptr); }

 private:
  // Room for a member-function pointer (two words on the Itanium ABI).
  using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;

  struct Handler {
    const void* owner = nullptr;
    MethodKey method{};
    HandlerId id = 0;  // 0 for (owner, method) handlers
    std::function<void(Args...)> call;
  };

  template <class Method>
  static MethodKey MethodBytes(Method method) {
    static_assert(sizeof(Method) <= sizeof(MethodKey), "member-function pointer too large");
    MethodKey key{};
    std::memcpy(key.data(), &method, sizeof(Method));
    return key;
  }

  // Applies `edit` to a copy of the list and swaps it in; retries if another thread got there
  // first. `edit` returns whether it changed anything.
  template <class Edit>
  bool Update(Edit&& edit) {
    std::shared_ptr<const std::vector<Handler>> current = handlers_.load();
    for (;;) {
      auto next = current ? std::make_shared<std::vector<Handler>>(*current) : std::make_shared<std::vector<Handler>>();
      if (!edit(*next)) return false;
      std::shared_ptr<const std::vector<Handler>> replacement = std::move(next);
      if (handlers_.compare_exchange_weak(current, std::move(replacement))) return true;
    }
  }

  AtomicSharedPtr<const std::vector<Handler>> handlers_;
  std::atomic<HandlerId> nextId_{1};
};

}  // namespace host
