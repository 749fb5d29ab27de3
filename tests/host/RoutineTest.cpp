/*
 * Runs small coroutines through a RoutineRunner with a hand-driven GameTime, to pin down when they
 * continue, in what order, and when their frames are freed. The coroutines write to a shared log
 * around their suspension points, so a test can compare the log with the expected sequence after a
 * frame. A frame is time.Advance followed by runner.Resume; a routine started between the two
 * counts as started in the update phase. Child routines, stopping from inside a routine, and
 * exceptions are checked the same way.
 */
#include "host/Routine.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/GameTime.h"
#include "host/RoutineRunner.h"

namespace host {
namespace {

using Log = std::vector<std::string>;

// Records its destruction, to see when a routine's frame goes away.
struct Guard {
  Log* log;
  std::string name;
  ~Guard() { log->push_back(name + " destroyed"); }
};

Routine WaitOnce(bool unscaled, float seconds, bool& done) {
  if (unscaled) {
    co_await WaitUnscaled(seconds);
  } else {
    co_await Wait(seconds);
  }
  done = true;
}

// The name is taken by value so that the coroutine frame owns it across suspensions; `log` is a
// reference and must outlive the routine. With 3 ticks it logs 0 at the start, 1 and 2 in the next
// two frames, and the end in the third. With 0 ticks it ends without suspending.
Routine Ticker(Log& log, std::string name, int ticks) {
  for (int i = 0; i < ticks; ++i) {
    log.push_back(name + std::to_string(i));
    co_await NextFrame();
  }
  log.push_back(name + " end");
}

Routine Forever(Log& log, std::string name) {
  // Lives in the coroutine frame, so it logs when that frame is destroyed, although the loop
  // itself has no end.
  Guard guard{&log, name};
  for (;;) {
    co_await NextFrame();
    log.push_back(name + " tick");
  }
}

// The parameter is copied into the coroutine frame, so the token's use count tells whether that
// frame still exists, even if the routine was never started.
Routine Holds([[maybe_unused]] std::shared_ptr<int> token) {
  co_await NextFrame();
  co_await Wait(100.0f);
}

Routine Child(Log& log) {
  log.push_back("child start");
  co_await Wait(0.5f);
  log.push_back("child end");
}

Routine Parent(Log& log) {
  log.push_back("parent start");
  co_await Child(log);
  log.push_back("parent after child");
  co_await NextFrame();
  log.push_back("parent end");
}

Routine Fails(bool waitFirst) {
  // Without the wait the exception is thrown during Start itself; with it, in the following frame.
  if (waitFirst) co_await NextFrame();
  throw std::runtime_error("pig escaped");
}

Routine CatchesChild(Log& log) {
  try {
    co_await Fails(true);
  } catch (const std::runtime_error& error) {
    log.push_back(std::string("caught ") + error.what());
  }
  co_await NextFrame();
  log.push_back("carried on");
}

Routine Spawner(RoutineRunner& runner, const GameTime& time, Log& log) {
  co_await NextFrame();
  log.push_back("spawn");
  // Starts a routine while the runner is in the middle of resuming others.
  runner.Start(Ticker(log, "c", 2), time);
  log.push_back("spawned");
  co_await NextFrame();
}

Routine StopsAll(RoutineRunner& runner, Log& log) {
  Guard guard{&log, "stopper"};
  co_await NextFrame();
  runner.StopAll();
  log.push_back("after StopAll");
  co_await NextFrame();
  log.push_back("never");
}

// `self` is a reference because the id exists only after Start has returned; the first NextFrame
// delays the read until the caller has stored it.
Routine StopsSelf(RoutineRunner& runner, const RoutineId& self, Log& log) {
  co_await NextFrame();
  runner.Stop(self);
  log.push_back("stopped self");
  co_await Child(log);
  log.push_back("never");
}

class RoutineTest : public testing::Test {
 protected:
  RoutineTest() {
    runner.onError = [this](std::string_view message) { errors.emplace_back(message); };
  }
  // A whole frame: the clock advances, then the routine phase runs.
  void Frame(float delta = 1.0f / 60.0f) {
    time.Advance(delta);
    runner.Resume(time);
  }
  // Starts `routine` in the update phase of a new frame, then finishes that frame.
  RoutineId StartInFrame(Routine routine, float delta = 1.0f / 60.0f) {
    time.Advance(delta);
    const RoutineId id = runner.Start(std::move(routine), time);
    runner.Resume(time);
    return id;
  }

  GameTime time;
  RoutineRunner runner;
  Log log;
  std::vector<std::string> errors;
};

TEST_F(RoutineTest, WaitsFinishOnTheExpectedFrame) {
  struct Case {
    float delta;
    float scale;
    float seconds;
    bool unscaled;
    std::optional<int> frames;  // frames after the starting one; none = never
  };
  const Case cases[] = {
      {1.0f / 60.0f, 1.0f, 1.0f, false, 60},  {0.02f, 1.0f, 0.1f, false, 5},  // 5 * 0.02f falls just short of 0.1f
      {0.1f, 1.0f, 0.3f, false, 3},           {1.0f / 30.0f, 1.0f, 0.5f, false, 15},
      {1.0f / 60.0f, 0.5f, 1.0f, false, 120}, {1.0f / 60.0f, 0.0f, 1.0f, false, std::nullopt},
      {1.0f / 60.0f, 0.0f, 1.0f, true, 60},   {1.0f / 60.0f, 1.0f, 0.0f, false, 1},
      {1.0f / 60.0f, 0.0f, 0.0f, false, 1},   {1.0f / 60.0f, 1.0f, -2.0f, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "delta " << c.delta << " scale " << c.scale << " wait " << c.seconds
                                    << (c.unscaled ? " unscaled" : ""));
    GameTime clock;
    clock.SetTimeScale(c.scale);
    RoutineRunner routines;
    bool done = false;
    clock.Advance(c.delta);
    const RoutineId id = routines.Start(WaitOnce(c.unscaled, c.seconds, done), clock);
    routines.Resume(clock);
    EXPECT_FALSE(done);  // never in the frame the wait began
    std::optional<int> finishedAfter;
    // 1000 frames stand for never; the longest finite case needs 120, for 1 second at half speed
    // and 60 frames a second.
    for (int frame = 1; frame <= 1000 && !finishedAfter; ++frame) {
      clock.Advance(c.delta);
      routines.Resume(clock);
      if (done) finishedAfter = frame;
    }
    EXPECT_EQ(finishedAfter, c.frames);
    // A finished routine is dropped by the runner; one frozen by a time scale of 0 is still held.
    EXPECT_EQ(routines.IsRunning(id), !c.frames.has_value());
  }
}

TEST_F(RoutineTest, StartRunsToTheFirstWaitAtOnce) {
  time.Advance(1.0f / 60.0f);
  const RoutineId id = runner.Start(Ticker(log, "a", 3), time);
  EXPECT_EQ(log, Log{"a0"});
  EXPECT_TRUE(runner.IsRunning(id));
  EXPECT_EQ(runner.Count(), 1u);

  // A routine that ends at once is not kept.
  const RoutineId finished = runner.Start(Ticker(log, "b", 0), time);
  EXPECT_EQ(log, (Log{"a0", "b end"}));
  // The id is set although the routine has already ended; an empty Routine, below, gives an unset
  // one.
  EXPECT_TRUE(finished);
  EXPECT_FALSE(runner.IsRunning(finished));
  EXPECT_EQ(runner.Count(), 1u);
  EXPECT_FALSE(runner.Start(Routine(), time));
}

TEST_F(RoutineTest, NextFrameContinuesInTheFollowingFrameOnly) {
  // Started in the update phase: not continued in the same frame's routine phase.
  StartInFrame(Ticker(log, "a", 3));
  EXPECT_EQ(log, Log{"a0"});
  Frame();
  EXPECT_EQ(log, (Log{"a0", "a1"}));
  runner.Resume(time);  // a second routine phase in the same frame changes nothing
  EXPECT_EQ(log, (Log{"a0", "a1"}));

  // Started after the routine phase (a late hook or a delayed call): continued next frame.
  runner.Start(Ticker(log, "b", 2), time);
  Frame();
  EXPECT_EQ(log, (Log{"a0", "a1", "b0", "a2", "b1"}));
  Frame();
  EXPECT_EQ(log, (Log{"a0", "a1", "b0", "a2", "b1", "a end", "b end"}));
  EXPECT_EQ(runner.Count(), 0u);
}

TEST_F(RoutineTest, ChildRunsAtOnceAndParentContinuesWhenItEnds) {
  const RoutineId id = StartInFrame(Parent(log));
  EXPECT_EQ(log, (Log{"parent start", "child start"}));
  // 0.5 seconds at 60 frames a second takes 30 frames: after 29 the log is unchanged, and the 30th
  // ends the child and continues the parent in the same frame.
  for (int i = 0; i < 29; ++i) Frame();
  EXPECT_EQ(log.size(), 2u);
  Frame();
  EXPECT_EQ(log, (Log{"parent start", "child start", "child end", "parent after child"}));
  EXPECT_TRUE(runner.IsRunning(id));
  Frame();
  EXPECT_EQ(log.back(), "parent end");
  EXPECT_FALSE(runner.IsRunning(id));
}

TEST_F(RoutineTest, ResumesInStartOrderAndNewRoutinesWaitTheirTurn) {
  time.Advance(1.0f / 60.0f);
  runner.Start(Ticker(log, "a", 3), time);
  runner.Start(Spawner(runner, time, log), time);
  runner.Start(Ticker(log, "b", 3), time);
  runner.Resume(time);
  log.clear();

  Frame();
  // c0 falls inside the spawner's turn because Start runs to the first wait at once; c is not
  // resumed again in this phase.
  EXPECT_EQ(log, (Log{"a1", "spawn", "c0", "spawned", "b1"}));
  log.clear();
  Frame();
  // The newcomer goes last, behind the routines started earlier; the spawner ends here without a
  // log entry.
  EXPECT_EQ(log, (Log{"a2", "b2", "c1"}));
}

TEST_F(RoutineTest, StopDestroysTheFrameAtOnce) {
  auto token = std::make_shared<int>(0);
  const RoutineId held = StartInFrame(Parent(log));
  const RoutineId forever = StartInFrame(Forever(log, "x"));
  const RoutineId holder = StartInFrame(Holds(token));
  // One count for the local token, one for the copy in the suspended frame.
  EXPECT_EQ(token.use_count(), 2);

  runner.Stop(forever);
  EXPECT_EQ(log.back(), "x destroyed");
  runner.Stop(held);  // suspended inside its child: both frames go
  runner.Stop(holder);
  EXPECT_EQ(token.use_count(), 1);
  EXPECT_EQ(runner.Count(), 0u);
  EXPECT_FALSE(runner.IsRunning(forever));
  log.clear();
  // One second is longer than the child's half-second wait, so a surviving frame would write to
  // the log.
  Frame(1.0f);
  EXPECT_TRUE(log.empty());
  runner.Stop(forever);  // stopping twice is harmless
}

TEST_F(RoutineTest, StopAllFromInsideARoutineIsSafe) {
  time.Advance(1.0f / 60.0f);
  runner.Start(Forever(log, "a"), time);
  runner.Start(StopsAll(runner, log), time);
  runner.Start(Forever(log, "b"), time);
  runner.Resume(time);

  // a is resumed before the stopper and b after it, so b is destroyed before its turn and logs no
  // tick.
  Frame();
  // The calling routine keeps running until it suspends, then its frame goes too.
  EXPECT_EQ(log, (Log{"a tick", "a destroyed", "b destroyed", "after StopAll", "stopper destroyed"}));
  EXPECT_EQ(runner.Count(), 0u);
  Frame();
  EXPECT_EQ(log.size(), 5u);
}

TEST_F(RoutineTest, StoppedRoutineDoesNotStartItsNextChild) {
  RoutineId self;
  time.Advance(1.0f / 60.0f);
  self = runner.Start(StopsSelf(runner, self, log), time);
  Frame();
  // The missing "child start" shows that a stopped routine which awaits a child does not run it.
  EXPECT_EQ(log, Log{"stopped self"});
  EXPECT_FALSE(runner.IsRunning(self));
  Frame(1.0f);
  EXPECT_EQ(log, Log{"stopped self"});
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutineAndIsReported) {
  time.Advance(1.0f / 60.0f);
  const RoutineId atOnce = runner.Start(Fails(false), time);
  EXPECT_EQ(errors, Log{"pig escaped"});
  EXPECT_FALSE(runner.IsRunning(atOnce));

  const RoutineId later = runner.Start(Fails(true), time);
  runner.Start(Ticker(log, "a", 3), time);
  runner.Start(CatchesChild(log), time);
  EXPECT_EQ(runner.Count(), 3u);
  Frame();
  // Two errors, not three: the one CatchesChild handles does not reach onError.
  EXPECT_EQ(errors, (Log{"pig escaped", "pig escaped"}));
  EXPECT_FALSE(runner.IsRunning(later));
  Frame();
  EXPECT_EQ(log, (Log{"a0", "a1", "caught pig escaped", "a2", "carried on"}));
}

TEST_F(RoutineTest, FramesAreFreedByWhoeverOwnsThem) {
  auto token = std::make_shared<int>(0);
  {
    Routine never = Holds(token);
    EXPECT_EQ(token.use_count(), 2);
  }
  EXPECT_EQ(token.use_count(), 1);

  Routine moved = Holds(token);
  Routine target = Holds(token);
  EXPECT_EQ(token.use_count(), 3);
  // Move assignment frees the frame that target held before, which drops the count from 3 to 2.
  target = std::move(moved);
  EXPECT_EQ(token.use_count(), 2);
  EXPECT_FALSE(moved.Valid());
  EXPECT_TRUE(target.Valid());

  {
    RoutineRunner local;
    time.Advance(1.0f / 60.0f);
    // The runner takes over the frame, and its destructor frees it while the routine is still
    // suspended.
    local.Start(std::move(target), time);
    EXPECT_EQ(token.use_count(), 2);
  }
  EXPECT_EQ(token.use_count(), 1);
}

}  // namespace
}  // namespace host
