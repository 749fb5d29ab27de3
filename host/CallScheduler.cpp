/*
 * Holds a component's delayed calls in one unsorted list, each with an absolute due time and a
 * rising order number that settles ties. RunDue picks out and sorts what is due, then invokes it
 * by name. Calls are marked cancelled first and erased by Compact, so callbacks may schedule or
 * cancel during a pass without shifting the indices it uses.
 */
#include "host/CallScheduler.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace host {

void CallScheduler::Schedule(const GameTime& now, std::string method, float delay,
                             std::optional<float> repeatInterval) {
  Call call;
  call.method = std::move(method);
  // NaN fails the comparison just as -2 does, so both give a due time of now.
  call.due = now.TimeExact() + (delay > 0.0f ? static_cast<double>(delay) : 0.0);
  if (repeatInterval) {
    call.repeating = true;
    call.interval = *repeatInterval > 0.0f ? static_cast<double>(*repeatInterval) : 0.0;
  }
  call.order = nextOrder_++;
  calls_.push_back(std::move(call));
}

void CallScheduler::Cancel(std::string_view method) {
  for (Call& call : calls_)
    if (call.method == method) call.cancelled = true;
  Compact();
}

void CallScheduler::CancelAll() {
  for (Call& call : calls_) call.cancelled = true;
  Compact();
}

bool CallScheduler::IsPending(std::string_view method) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [method](const Call& call) { return !call.cancelled && call.method == method; });
}

bool CallScheduler::AnyPending() const {
  return std::any_of(calls_.begin(), calls_.end(), [](const Call& call) { return !call.cancelled; });
}

std::vector<CallScheduler::PendingCall> CallScheduler::Pending(const GameTime& now) const {
  std::vector<const Call*> waiting;
  for (const Call& call : calls_)
    if (!call.cancelled) waiting.push_back(&call);
  std::sort(waiting.begin(), waiting.end(),
            [](const Call* a, const Call* b) { return std::tie(a->due, a->order) < std::tie(b->due, b->order); });
  std::vector<PendingCall> out;
  for (const Call* call : waiting) {
    // An overdue call is reported with 0 remaining, not a negative time.
    PendingCall pending{call->method, std::max(call->due - now.TimeExact(), 0.0), std::nullopt};
    if (call->repeating) pending.interval = call->interval;
    out.push_back(std::move(pending));
  }
  return out;
}

void CallScheduler::Restore(const GameTime& now, const PendingCall& pending) {
  Call call;
  call.method = pending.method;
  call.due = now.TimeExact() + std::max(pending.remaining, 0.0);
  if (pending.interval) {
    call.repeating = true;
    call.interval = std::max(*pending.interval, 0.0);
  }
  // A fresh order number is given, so calls with equal due times keep their sequence if restored
  // in the order Pending listed them.
  call.order = nextOrder_++;
  calls_.push_back(std::move(call));
}

void CallScheduler::Compact() {
  // While a pass runs, indices into calls_ must stay put; it compacts when it ends.
  if (!running_) std::erase_if(calls_, [](const Call& call) { return call.cancelled; });
}

void CallScheduler::RunDue(const GameTime& now, const std::function<void(const std::string&)>& invoke) {
  if (running_) throw std::logic_error("CallScheduler::RunDue called from inside a call");
  const double time = now.TimeExact();
  // Calls queued by a callback get numbers from here up. The list of due calls below is fixed
  // before the first invoke, so they wait for a later pass.
  const std::uint64_t passStart = nextOrder_;

  struct Due {
    double due;
    std::uint64_t order;
    std::size_t index;
  };
  std::vector<Due> due;
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    const Call& call = calls_[i];
    if (!call.cancelled && call.order < passStart && call.due <= time + kTimeEpsilon)
      due.push_back({call.due, call.order, i});
  }
  if (due.empty()) return;
  std::sort(due.begin(), due.end(),
            [](const Due& a, const Due& b) { return std::tie(a.due, a.order) < std::tie(b.due, b.order); });

  running_ = true;
  try {
    for (const Due& item : due) {
      // Re-read by index every time: invoke may append calls and reallocate the list.
      Call& call = calls_[item.index];
      if (call.cancelled) continue;
      if (call.repeating) {
        // Moved on before invoking, so a callback can cancel its own repetition. A call due at
        // 10.0 with interval 0.5 that runs at 10.2 is next due at 10.5; after a long gap it
        // catches up one run per pass.
        call.due = call.interval > 0.0 ? call.due + call.interval : time;
      } else {
        call.cancelled = true;  // ran; no longer pending, even inside its own invoke
      }
      // A copy, because the callback may grow calls_ and leave the reference above dangling.
      const std::string method = call.method;
      invoke(method);
    }
  } catch (...) {
    // If the flag stayed set after a throw, later passes would be refused and cancelled calls
    // would never be erased.
    running_ = false;
    Compact();
    throw;
  }
  running_ = false;
  Compact();
}

}  // namespace host
