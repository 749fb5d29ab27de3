/*
 * Steps a GameTime by hand and checks which named calls a CallScheduler runs, when and in what
 * order. Each test schedules calls against the fixture's clock, then runs frames. A frame first
 * advances the clock and then hands the due names to `invoke`, which by default appends them to
 * the log the expectations read. Tests that need other behaviour replace `invoke` before their
 * first frame.
 */
#include "host/CallScheduler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "host/GameTime.h"

namespace host {
namespace {

using Log = std::vector<std::string>;

class CallSchedulerTest : public testing::Test {
 protected:
  // One frame: the clock advances, then due calls run with `invoke` (records by default).
  void Frame(float delta = 1.0f / 60.0f) {
    // The clock has to move first: due calls are judged against the new time, so a call due within
    // this frame runs in it.
    time.Advance(delta);
    calls.RunDue(time, invoke);
  }
  // Frames until the log has grown, or `limit` frames; returns how many ran.
  int FramesUntilCall(int limit, float delta = 1.0f / 60.0f) {
    // Compares log sizes, so it only notices calls whose `invoke` writes to the log. Several calls
    // in one frame still count as one hit.
    const std::size_t before = log.size();
    for (int frame = 1; frame <= limit; ++frame) {
      Frame(delta);
      if (log.size() > before) return frame;
    }
    return -1;
  }

  GameTime time;
  CallScheduler calls;
  Log log;
  std::function<void(const std::string&)> invoke = [this](const std::string& name) { log.push_back(name); };
};

// The frame covers a third of a second, so 0.1 and 0.3 fall due in a single pass. A and B tie at
// 0.1 and keep the order they were scheduled in, although C was scheduled before both.
TEST_F(CallSchedulerTest, RunsInDueOrderThenScheduleOrder) {
  calls.Schedule(time, "C", 0.3f);
  calls.Schedule(time, "A", 0.1f);
  calls.Schedule(time, "B", 0.1f);
  calls.Schedule(time, "D", 5.0f);
  Frame(1.0f / 3.0f);
  EXPECT_EQ(log, (Log{"A", "B", "C"}));
  EXPECT_TRUE(calls.IsPending("D"));
  EXPECT_FALSE(calls.IsPending("A"));
}

TEST_F(CallSchedulerTest, DelayIsCountedInGameTime) {
  struct Case {
    float delta;
    float scale;
    float delay;
    int frames;  // -1 = not within 600 frames
  };
  // At scale 0.5 each frame adds 1/120 s of game time, so a 1 s delay takes 120 frames. Five steps
  // of 0.02f total slightly less than 0.1f, so expecting 5 needs a due check that absorbs float
  // rounding. A negative delay acts like zero and runs at the next pass.
  const Case cases[] = {
      {1.0f / 60.0f, 1.0f, 1.0f, 60},  {0.02f, 1.0f, 0.1f, 5},
      {1.0f / 60.0f, 0.5f, 1.0f, 120}, {1.0f / 60.0f, 0.0f, 1.0f, -1},  // paused game time: nothing runs
      {1.0f / 60.0f, 1.0f, 0.0f, 1},   {1.0f / 60.0f, 1.0f, -3.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "delta " << c.delta << " scale " << c.scale << " delay " << c.delay);
    // The fresh clock also resets the scale, so the scale is set after it. CancelAll drops the
    // call that the paused case leaves pending.
    time = GameTime();
    time.SetTimeScale(c.scale);
    calls.CancelAll();
    log.clear();
    calls.Schedule(time, "Fire", c.delay);
    EXPECT_EQ(FramesUntilCall(600, c.delta), c.frames);
  }
}

TEST_F(CallSchedulerTest, RepeatingCallKeepsItsCadence) {
  calls.Schedule(time, "R", 0.5f, 1.0f);
  std::vector<float> times;
  invoke = [&](const std::string&) { times.push_back(time.Time()); };
  // Quarter seconds are exact in binary, so the times can be compared for equality. Twelve frames
  // end at 3.0, before the fourth call at 3.5.
  for (int i = 0; i < 12; ++i) Frame(0.25f);
  EXPECT_EQ(times, (std::vector<float>{0.5f, 1.5f, 2.5f}));
  EXPECT_TRUE(calls.IsPending("R"));

  // Frames longer than the interval: at most once per pass, without losing the schedule.
  calls.CancelAll();
  times.clear();
  time = GameTime();
  calls.Schedule(time, "R", 0.0f, 0.1f);
  // Each 0.25 s frame spans more than two intervals of 0.1 s, yet three frames give three calls,
  // not seven or eight.
  for (int i = 0; i < 3; ++i) Frame(0.25f);
  EXPECT_EQ(times.size(), 3u);

  // An interval of zero repeats at every pass.
  calls.CancelAll();
  times.clear();
  calls.Schedule(time, "R", 0.0f, 0.0f);
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(times.size(), 4u);
}

TEST_F(CallSchedulerTest, CancelByNameDropsEveryCallOfThatName) {
  calls.Schedule(time, "A", 0.1f);
  calls.Schedule(time, "A", 0.2f, 1.0f);
  calls.Schedule(time, "B", 0.1f);
  EXPECT_TRUE(calls.IsPending("A"));
  calls.Cancel("A");
  EXPECT_FALSE(calls.IsPending("A"));
  EXPECT_TRUE(calls.AnyPending());
  // Ten frames reach about 1 s, past the 0.1 and 0.2 at which the two cancelled calls would have
  // run.
  for (int i = 0; i < 10; ++i) Frame(0.1f);
  EXPECT_EQ(log, Log{"B"});
  EXPECT_FALSE(calls.AnyPending());
  // Cancelling an unknown name must simply do nothing.
  calls.Cancel("missing");
}

TEST_F(CallSchedulerTest, ChangesMadeDuringAPassAreSafe) {
  calls.Schedule(time, "First", 0.1f);
  calls.Schedule(time, "Second", 0.1f);
  calls.Schedule(time, "Third", 0.1f);
  calls.Schedule(time, "Tick", 0.0f, 0.0f);
  invoke = [&](const std::string& name) {
    // Shows the state a call sees while it runs: a one-shot call has already left the list, while
    // a repeating one is already pending again.
    log.push_back(name + (calls.IsPending(name) ? " pending" : ""));
    if (name == "First") {
      calls.Cancel("Second");                                               // not yet run: dropped
      calls.Schedule(time, "Added", 0.0f);                                  // due now, but waits for the next pass
      // So many additions can move the stored calls, so a pass must not keep a reference to one of
      // them across `invoke`.
      for (int i = 0; i < 50; ++i) calls.Schedule(time, "Filler", 100.0f);  // grows the list
    }
    if (name == "Tick") calls.Cancel("Tick");  // a repeating call can stop itself
  };
  Frame(0.1f);
  // Tick was due at 0 and so runs before the calls due at 0.1, though it was scheduled last.
  EXPECT_EQ(log, (Log{"Tick pending", "First", "Third"}));
  log.clear();
  Frame();
  EXPECT_EQ(log, Log{"Added"});
  EXPECT_FALSE(calls.IsPending("Tick"));
  EXPECT_TRUE(calls.IsPending("Filler"));
}

TEST_F(CallSchedulerTest, ThrowingCallLeavesTheRestPending) {
  calls.Schedule(time, "Bad", 0.0f);
  calls.Schedule(time, "Good", 0.0f);
  invoke = [&](const std::string& name) {
    if (name == "Bad") throw std::runtime_error("no such method");
    log.push_back(name);
  };
  time.Advance(0.1f);
  EXPECT_THROW(calls.RunDue(time, invoke), std::runtime_error);
  // The one-shot call is gone even though it threw, so it is not retried and cannot block Good in
  // the next pass.
  EXPECT_FALSE(calls.IsPending("Bad"));
  EXPECT_TRUE(calls.IsPending("Good"));
  Frame();
  EXPECT_EQ(log, Log{"Good"});
}

}  // namespace
}  // namespace host
