#pragma once

#include "host/Coroutine.h"
#include <exception>
#include <utility>

namespace host {

class Routine;
class RoutineRunner;

namespace detail {

// What a suspended routine is waiting for.
enum class WaitKind { NextFrame, GameSeconds, UnscaledSeconds };

struct RoutinePromise;
using RoutineHandle = coro::coroutine_handle<RoutinePromise>;

// Shared by the frames of one started routine: its root and the children it awaits.
struct RoutineState {
  RoutineHandle leaf;  // innermost frame; the one to resume
  WaitKind waitKind = WaitKind::NextFrame;
  double waitSeconds = 0.0;
  bool stopped = false;
};

// Hands control back to the awaiting parent when a child finishes. A plain call rather than a
// handle-returning transfer, so no WebAssembly tail calls are needed; the stack grows by one frame per
// nesting level at most.
struct RoutineFinalAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineHandle finished) const noexcept;
  void await_resume() const noexcept {}
};

struct RoutinePromise {
  RoutineState* state = nullptr;
  RoutineHandle parent;
  std::exception_ptr error;
  bool runningInline = false;  // started by the parent's co_await, which is still on the stack

  Routine get_return_object() noexcept;
  coro::suspend_always initial_suspend() const noexcept { return {}; }
  RoutineFinalAwaiter final_suspend() const noexcept { return {}; }
  void return_void() const noexcept {}
  void unhandled_exception() noexcept { error = std::current_exception(); }
};

// Awaitable of Wait, WaitUnscaled and NextFrame.
struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineHandle waiting) const noexcept;
  void await_resume() const noexcept {}
};

// Awaitable of `co_await child`: runs the child at once, resumes the parent when it ends and
// rethrows what the child threw.
struct ChildAwaiter {
  RoutineHandle child;  // owned; destroyed with the awaiter
  explicit ChildAwaiter(RoutineHandle handle) noexcept : child(handle) {}
  ChildAwaiter(ChildAwaiter&& other) noexcept : child(std::exchange(other.child, {})) {}
  ChildAwaiter& operator=(ChildAwaiter&&) = delete;
  ~ChildAwaiter() {
    if (child) child.destroy();
  }
  bool await_ready() const noexcept { return !child; }
  // Runs the child until it first waits; false (the parent goes on) when it finished in that run.
  bool await_suspend(RoutineHandle parent) const noexcept;
  void await_resume() const;
};

}  // namespace detail

// A timed sequence: a coroutine that runs across frames, e.g.
//   host::Routine Blink() { co_await host::Wait(0.5f); ...; co_await host::NextFrame(); }
// Creating one does not run it; hand it to RoutineRunner::Start or co_await it from another
// routine. Move-only; owns its coroutine frame and destroys it when destroyed.
class Routine {
 public:
  using promise_type = detail::RoutinePromise;

  // An empty routine; starting or awaiting it does nothing.
  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // True while this object holds a coroutine frame.
  bool Valid() const noexcept { return static_cast<bool>(handle_); }
  explicit operator bool() const noexcept { return Valid(); }

  // `co_await Child();` inside a routine runs the child to completion before continuing.
  detail::ChildAwaiter operator co_await() && noexcept { return detail::ChildAwaiter(std::exchange(handle_, {})); }

 private:
  friend class RoutineRunner;
  friend struct detail::RoutinePromise;
  explicit Routine(detail::RoutineHandle handle) noexcept : handle_(handle) {}
  void Reset() noexcept {
    if (handle_) std::exchange(handle_, {}).destroy();
  }

  detail::RoutineHandle handle_;
};

inline Routine detail::RoutinePromise::get_return_object() noexcept {
  return Routine(RoutineHandle::from_promise(*this));
}

// Suspends the routine for `gameSeconds` of scaled game time (never less than one frame).
detail::WaitAwaiter Wait(float gameSeconds);
// Suspends the routine for `seconds` of real time, ignoring the time scale.
detail::WaitAwaiter WaitUnscaled(float seconds);
// Suspends the routine until the next frame's routine phase.
detail::WaitAwaiter NextFrame();

}  // namespace host
