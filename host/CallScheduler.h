#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/GameTime.h"

namespace host {

// Delayed and repeating calls of one component's methods, by name, on scaled game time.
// Both Schedule and RunDue take the current clock, so no stored "now" can go stale.
class CallScheduler {
 public:
  // A call waiting to run, as a saved game keeps it.
  struct PendingCall {
    std::string method;
    double remaining = 0.0;          // game seconds until it is due (0 when overdue)
    std::optional<double> interval;  // repeating calls
  };

  // Queues `method` to run `delay` game seconds after `now` (negative or NaN counts as 0), then,
  // with `repeatInterval`, every interval after that. An interval of 0 or less (or NaN) repeats at
  // every RunDue. A call scheduled while RunDue is running is never run in that same pass.
  void Schedule(const GameTime& now, std::string method, float delay, std::optional<float> repeatInterval = {});
  // Drops every pending call of `method`, including ones due later in a running pass.
  void Cancel(std::string_view method);
  // Drops every pending call.
  void CancelAll();
  // True when a call of `method` is waiting (a repeating one stays pending until cancelled).
  bool IsPending(std::string_view method) const;
  // True when any call is waiting.
  bool AnyPending() const;
  // The waiting calls in the order they would run (due time, then schedule order).
  std::vector<PendingCall> Pending(const GameTime& now) const;
  // Queues a call as Pending described it, with the exact remaining time.
  void Restore(const GameTime& now, const PendingCall& call);

  // Runs, through `invoke`, every call due at `now` (due time reached within kTimeEpsilon), in
  // due-time order and then schedule order, each at most once per pass. A repeating call is next
  // due one interval after its previous due time, so it keeps its cadence. If `invoke` throws,
  // the exception propagates and the calls not yet run stay pending.
  void RunDue(const GameTime& now, const std::function<void(const std::string&)>& invoke);

 private:
  struct Call {
    std::string method;
    double due = 0.0;
    bool repeating = false;
    double interval = 0.0;
    std::uint64_t order = 0;
    bool cancelled = false;
  };
  void Compact();

  std::vector<Call> calls_;
  std::uint64_t nextOrder_ = 0;
  bool running_ = false;
};

}  // namespace host
