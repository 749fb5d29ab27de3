#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "host/GameTime.h"
#include "host/Routine.h"

namespace host {

// Names a routine started on a RoutineRunner. The empty id (0) names nothing.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(RoutineId, RoutineId) = default;
};

// Runs the timed sequences of one component. Not copyable or movable (started routines point
// back into it); must not be destroyed from inside one of its own routines.
//
// Timing: when a routine suspends, the runner notes the frame number and the game time (or the
// real time, for WaitUnscaled) of the clock it was given. The wait is due at the first Resume of a
// later frame whose time, minus the noted one, reaches the wait within kTimeEpsilon. So a routine
// never continues in the frame it suspended in, Wait(0) and NextFrame() continue in the next
// frame, and a stopped clock (time scale 0) never lets a positive game-time wait finish.
class RoutineRunner {
 public:
  RoutineRunner();
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  // Receives the message of an exception that escaped a routine (the routine is then ended).
  // When unset, the message goes to standard error.
  std::function<void(std::string_view)> onError;

  // Runs `routine` at once up to its first wait; `now` is the current frame's clock. A routine
  // that ends right away is not kept. Returns its id (the empty id for an empty routine).
  RoutineId Start(Routine routine, const GameTime& now);
  // Ends the routine. Called from inside that routine, it ends when the routine next suspends.
  void Stop(RoutineId id);
  // Ends every routine, as Stop does for each.
  void StopAll();
  // True from Start until the routine finishes, fails or is stopped.
  bool IsRunning(RoutineId id) const;
  // Number of routines still running.
  std::size_t Count() const;
  // The frame's routine phase: continues, in start order, every routine whose wait is due.
  // Routines started during the phase are not continued again in it.
  void Resume(const GameTime& now);

 private:
  struct Entry;
  bool IsDue(const Entry& entry, const GameTime& now) const;
  void Step(Entry* entry, const GameTime& now);
  void Report(const std::exception_ptr& error);
  void Leave();

  std::vector<std::unique_ptr<Entry>> entries_;
  std::uint64_t lastId_ = 0;
  int busy_ = 0;  // runner calls on the stack that may hold Entry pointers
  bool resuming_ = false;
};

}  // namespace host
