/*
 * Checks the game clock, which keeps a real-time total and a scaled one side by side. Each Advance
 * first limits the frame's delta, adds it to the unscaled time, then multiplies it by the scale
 * for game time. Bad input is turned into zero instead of reaching the totals, and the frame is
 * still counted.
 */
#include "host/GameTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace host {
namespace {

TEST(GameTimeTest, StartsAtZeroWithUnitScale) {
  const GameTime time;
  EXPECT_EQ(time.FrameCount(), 0u);
  EXPECT_EQ(time.TimeExact(), 0.0);
  EXPECT_EQ(time.DeltaTime(), 0.0f);
  EXPECT_EQ(time.TimeScale(), 1.0f);
  EXPECT_EQ(time.MaxDelta(), GameTime::kDefaultMaxDelta);
}

TEST(GameTimeTest, AdvanceClampsTheFrameAndAppliesTheScale) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float scale;
    float maxDelta;
    float delta;
    float expectedUnscaled;
    float expectedScaled;
  };
  // The cap applies before the scale: with scale 2 and cap 0.1, a 5 s delta becomes 0.1 unscaled
  // and 0.2 scaled, so game time may exceed the cap. A negative or NaN scale ends up as 0. An
  // infinite delta is capped like a long stall, while a negative or NaN one counts as 0.
  const Case cases[] = {
      {1.0f, 1.0f / 3.0f, 0.02f, 0.02f, 0.02f},
      {0.5f, 1.0f / 3.0f, 0.02f, 0.02f, 0.01f},
      {0.0f, 1.0f / 3.0f, 0.02f, 0.02f, 0.0f},
      {-2.0f, 1.0f / 3.0f, 0.02f, 0.02f, 0.0f},  // negative scale refused
      {nan, 1.0f / 3.0f, 0.02f, 0.02f, 0.0f},
      {1.0f, 1.0f / 3.0f, 5.0f, 1.0f / 3.0f, 1.0f / 3.0f},  // a stall is capped
      {2.0f, 0.1f, 5.0f, 0.1f, 0.2f},
      {1.0f, 1.0f / 3.0f, inf, 1.0f / 3.0f, 1.0f / 3.0f},
      {1.0f, 1.0f / 3.0f, -0.5f, 0.0f, 0.0f},
      {1.0f, 1.0f / 3.0f, nan, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    // A new clock for each case makes the totals equal to the single frame's deltas.
    GameTime time;
    time.SetTimeScale(c.scale);
    time.SetMaxDelta(c.maxDelta);
    time.Advance(c.delta);
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " delta " << c.delta);
    EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), c.expectedUnscaled);
    EXPECT_FLOAT_EQ(time.DeltaTime(), c.expectedScaled);
    EXPECT_FLOAT_EQ(time.UnscaledTime(), c.expectedUnscaled);
    EXPECT_FLOAT_EQ(time.Time(), c.expectedScaled);
    EXPECT_GE(time.TimeScale(), 0.0f);
    EXPECT_EQ(time.FrameCount(), 1u);
  }
}

TEST(GameTimeTest, ZeroScaleStopsGameTimeButNotRealTime) {
  GameTime time;
  time.Advance(0.25f);
  time.SetTimeScale(0.0f);
  // These four frames add 1 s of real time only, which gives 1.25 unscaled against 0.25 scaled.
  // Game time then resumes from 0.25 without catching up.
  for (int i = 0; i < 4; ++i) time.Advance(0.25f);
  EXPECT_FLOAT_EQ(time.Time(), 0.25f);
  EXPECT_FLOAT_EQ(time.UnscaledTime(), 1.25f);
  EXPECT_EQ(time.FrameCount(), 5u);
  time.SetTimeScale(1.0f);
  time.Advance(0.25f);
  EXPECT_FLOAT_EQ(time.Time(), 0.5f);
}

TEST(GameTimeTest, AnHourAtSixtyFramesASecondDoesNotDrift) {
  GameTime time;
  const int frames = 60 * 60 * 60;
  for (int i = 0; i < frames; ++i) time.Advance(1.0f / 60.0f);
  // Summing into a float would be off by seconds here; the float step itself is off by ~0.2 ms.
  EXPECT_NEAR(time.TimeExact(), 3600.0, 1e-3);
  // Floats near 3600 lie about 0.00024 apart, so narrowing the exact total still fits the
  // tolerance.
  EXPECT_NEAR(time.Time(), 3600.0f, 1e-3f);
  EXPECT_NEAR(time.UnscaledTime(), 3600.0f, 1e-3f);
  EXPECT_EQ(time.FrameCount(), static_cast<std::uint64_t>(frames));
}

}  // namespace
}  // namespace host
