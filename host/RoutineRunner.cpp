/*
 * Keeps started routines in start order and drives each from one wait to the next. Start and
 * Resume both go through Step, which resumes the innermost frame and then either drops the routine
 * or notes the clock its next wait is measured from; IsDue compares against that note. While busy_
 * is above zero, stopped entries are only flagged, and the outermost Leave erases them, so calls
 * made from routine code cannot free an Entry that is still in use.
 */
#include "host/RoutineRunner.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace host {

struct RoutineRunner::Entry {
  RoutineId id;
  Routine routine;
  detail::RoutineState state;
  bool running = false;
  std::uint64_t waitFrame = 0;
  double waitStart = 0.0;
};

RoutineRunner::RoutineRunner() = default;

RoutineRunner::~RoutineRunner() {
  StopAll();
  entries_.clear();
}

void RoutineRunner::Leave() {
  if (--busy_ == 0) std::erase_if(entries_, [](const auto& entry) { return entry->state.stopped; });
}

RoutineId RoutineRunner::Start(Routine routine, const GameTime& now) {
  if (!routine) return {};
  auto owned = std::make_unique<Entry>();
  Entry* entry = owned.get();
  entry->id = RoutineId{++lastId_};
  entry->routine = std::move(routine);
  entry->state.leaf = entry->routine.handle_;
  // The entry lives on the heap, so this address stays good when entries_ grows; awaited children
  // copy it from their parent.
  entry->routine.handle_.promise().state = &entry->state;
  entries_.push_back(std::move(owned));

  ++busy_;
  try {
    Step(entry, now);
  } catch (...) {
    Leave();
    throw;
  }
  // Leave may free the entry if the routine already ended, so the id is read first.
  const RoutineId id = entry->id;
  Leave();
  return id;
}

void RoutineRunner::Stop(RoutineId id) {
  if (!id) return;
  for (auto& entry : entries_) {
    if (entry->id != id || entry->state.stopped) continue;
    entry->state.stopped = true;
    if (entry->running) return;  // Step drops it once it suspends
    ++busy_;
    { Routine destroyed = std::move(entry->routine); }  // frame destructors may call back into us
    Leave();
    return;
  }
}

void RoutineRunner::StopAll() {
  // Frames are moved out before any is destroyed, because their destructors may start routines and
  // so grow entries_ during the walk.
  std::vector<Routine> dropped;
  for (auto& entry : entries_) {
    if (entry->state.stopped) continue;
    entry->state.stopped = true;
    if (!entry->running) dropped.push_back(std::move(entry->routine));
  }
  ++busy_;
  for (Routine& routine : dropped) {
    Routine destroyed = std::move(routine);  // in start order
  }
  Leave();
}

bool RoutineRunner::IsRunning(RoutineId id) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [id](const auto& entry) { return entry->id == id && !entry->state.stopped; });
}

std::size_t RoutineRunner::Count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& entry) { return !entry->state.stopped; }));
}

bool RoutineRunner::IsDue(const Entry& entry, const GameTime& now) const {
  // A wait noted in frame 7 is not due before frame 8, even with a duration of zero.
  if (now.FrameCount() <= entry.waitFrame) return false;
  switch (entry.state.waitKind) {
    case detail::WaitKind::NextFrame: return true;
    case detail::WaitKind::GameSeconds:
      return now.TimeExact() - entry.waitStart + kTimeEpsilon >= entry.state.waitSeconds;
    case detail::WaitKind::UnscaledSeconds:
      return now.UnscaledTimeExact() - entry.waitStart + kTimeEpsilon >= entry.state.waitSeconds;
  }
  return false;
}

void RoutineRunner::Resume(const GameTime& now) {
  if (resuming_) throw std::logic_error("RoutineRunner::Resume called from inside a routine");
  resuming_ = true;
  ++busy_;
  try {
    // Entries are only appended while busy, so indices stay valid; the count is fixed first so
    // routines started during this phase wait for the next one.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
      Entry* entry = entries_[i].get();
      if (!entry->state.stopped && IsDue(*entry, now)) Step(entry, now);
    }
  } catch (...) {
    // Step can throw through onError; without this reset each later Resume would be refused.
    resuming_ = false;
    Leave();
    throw;
  }
  resuming_ = false;
  Leave();
}

void RoutineRunner::Step(Entry* entry, const GameTime& now) {
  entry->running = true;
  entry->state.leaf.resume();
  entry->running = false;

  const detail::RoutineHandle root = entry->routine.handle_;
  // The root is asked, not the leaf: a child that ended has already handed control back to its
  // parent.
  if (entry->state.stopped || root.done()) {
    // The error is stored in the frame's promise, so it is taken out before the frame is
    // destroyed.
    std::exception_ptr error = root.done() ? root.promise().error : nullptr;
    entry->state.stopped = true;
    { Routine finished = std::move(entry->routine); }
    if (error) Report(error);
    return;
  }
  entry->waitFrame = now.FrameCount();
  entry->waitStart =
      entry->state.waitKind == detail::WaitKind::UnscaledSeconds ? now.UnscaledTimeExact() : now.TimeExact();
}

void RoutineRunner::Report(const std::exception_ptr& error) {
  std::string message;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    message = exception.what();
  } catch (...) {
    message = "unknown exception";
  }
  if (onError) {
    onError(message);
  } else {
    std::fprintf(stderr, "routine failed: %s\n", message.c_str());
  }
}

}  // namespace host
