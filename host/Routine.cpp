#include "host/Routine.h"

namespace host {

namespace detail {

void RoutineFinalAwaiter::await_suspend(RoutineHandle finished) const noexcept {
  RoutinePromise& promise = finished.promise();
  if (!promise.parent) return;
  if (promise.state) promise.state->leaf = promise.parent;
  // The parent's co_await goes on by itself; otherwise the runner resumed this child, so resume the
  // parent here. Nothing of this frame is touched after that: the parent destroys it.
  if (!promise.runningInline) promise.parent.resume();
}

void WaitAwaiter::await_suspend(RoutineHandle waiting) const noexcept {
  RoutineState* state = waiting.promise().state;
  if (!state) return;
  state->leaf = waiting;
  state->waitKind = kind;
  state->waitSeconds = seconds;
}

bool ChildAwaiter::await_suspend(RoutineHandle parent) const noexcept {
  RoutineState* state = parent.promise().state;
  // A routine stopped while running goes no further: stay suspended so the runner drops it.
  if (state && state->stopped) return true;
  RoutinePromise& promise = child.promise();
  promise.state = state;
  promise.parent = parent;
  if (state) state->leaf = child;
  RoutineHandle started = child;
  promise.runningInline = true;
  started.resume();
  promise.runningInline = false;
  return !started.done();
}

void ChildAwaiter::await_resume() const {
  if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

}  // namespace detail

namespace {
// Negative and NaN waits count as zero.
double WaitSeconds(float seconds) { return seconds > 0.0f ? static_cast<double>(seconds) : 0.0; }
}  // namespace

detail::WaitAwaiter Wait(float gameSeconds) { return {detail::WaitKind::GameSeconds, WaitSeconds(gameSeconds)}; }

detail::WaitAwaiter WaitUnscaled(float seconds) { return {detail::WaitKind::UnscaledSeconds, WaitSeconds(seconds)}; }

detail::WaitAwaiter NextFrame() { return {detail::WaitKind::NextFrame, 0.0}; }

}  // namespace host
