/*
 * Checks the seeded random generator that recorded runs depend on. Some tests compare whole
 * sequences or fixed values, so a change in how draws are turned into numbers shows up as a
 * failure. Others take many draws from a fixed seed and check bounds and spread, which makes their
 * outcome the same on each run. The last one checks that engines do not share a generator.
 */
#include "host/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "host/Engine.h"
#include "host/platform/Logger.h"

namespace host {
namespace {

// A mixed sequence of draws, as a replay would make them.
std::vector<double> Draws(Random& random, int count) {
  // A double holds each float and int exactly, so one vector can keep all three kinds of draw and
  // still be compared for equality.
  std::vector<double> out;
  for (int i = 0; i < count; ++i) {
    out.push_back(random.Value());
    out.push_back(random.Range(-3.0f, 7.0f));
    out.push_back(random.Range(0, 10));
  }
  return out;
}

TEST(RandomTest, SameSeedGivesSameSequence) {
  Random a(1234);
  Random b(1234);
  EXPECT_EQ(Draws(a, 500), Draws(b, 500));

  Random c(1235);
  Random d(1234);
  EXPECT_NE(Draws(c, 50), Draws(d, 50));

  // Reseeding restarts the sequence; the default seed is fixed.
  const auto first = Draws(a, 20);
  // The generator is well into its sequence by now; seeding must discard that position, or it
  // would not match a fresh one.
  a.Seed(Random::kDefaultSeed);
  Random fresh;
  EXPECT_EQ(Draws(a, 20), Draws(fresh, 20));
  EXPECT_NE(Draws(fresh, 20), first);
}

TEST(RandomTest, SequenceIsPinnedForReplays) {
  // These values must never change: recorded runs replay from a seed.
  Random random(42);
  EXPECT_EQ(random.NextBits(), 1608637542u);  // std::mt19937 output, fixed by the standard
  // All four results come from one generator, so each depends on the draws before it. Reordering
  // these lines or adding a draw between them changes the values.
  EXPECT_EQ(random.Range(0, 100), 79);
  EXPECT_EQ(random.Value(), 0.9507143497467041f);
  EXPECT_EQ(random.Range(10.0f, 20.0f), 11.83434772491455f);
}

TEST(RandomTest, UnitMappingReachesBothEnds) {
  // The lowest eight bits are ignored: 0xff still gives 0 and 0x100 is the first draw above it.
  // The remaining 24 bits fit a float exactly. At the top, 0xfffffeff is one such step below 1.
  EXPECT_EQ(Random::UnitFromDraw(0u), 0.0f);
  EXPECT_EQ(Random::UnitFromDraw(0xffffffffu), 1.0f);
  EXPECT_EQ(Random::UnitFromDraw(0x000000ffu), 0.0f);
  EXPECT_GT(Random::UnitFromDraw(0x00000100u), 0.0f);
  EXPECT_LT(Random::UnitFromDraw(0xfffffeffu), 1.0f);
}

TEST(RandomTest, FloatRangeStaysBetweenTheBounds) {
  struct Case {
    float a;
    float b;
  };
  // Includes equal bounds, reversed bounds, and a pair whose width of 6.8e38 overflows a float, so
  // the result cannot be built from b - a.
  const Case cases[] = {{0.0f, 1.0f}, {-5.0f, 5.0f}, {0.8f, 1.0f}, {3.0f, 3.0f}, {5.0f, -5.0f}, {-3.4e38f, 3.4e38f}};
  Random random(7);
  for (const Case& c : cases) {
    const float lo = std::min(c.a, c.b);
    const float hi = std::max(c.a, c.b);
    // Each starts at the opposite bound, so the first draw replaces it.
    float seenMin = hi;
    float seenMax = lo;
    for (int i = 0; i < 2000; ++i) {
      const float v = random.Range(c.a, c.b);
      ASSERT_GE(v, lo) << c.a << ".." << c.b;
      ASSERT_LE(v, hi) << c.a << ".." << c.b;
      seenMin = std::min(seenMin, v);
      seenMax = std::max(seenMax, v);
    }
    // Spread over the whole range, not bunched at one end.
    EXPECT_LE(seenMin, lo + (hi - lo) * 0.01f) << c.a << ".." << c.b;
    // With 2000 even draws, the chance that none lands in the outer hundredth is about two in a
    // billion.
    EXPECT_GE(seenMax, hi - (hi - lo) * 0.01f) << c.a << ".." << c.b;
  }
  for (int i = 0; i < 1000; ++i) {
    const float v = random.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
}

TEST(RandomTest, IntRangeCoversEveryValueAndNothingElse) {
  struct Case {
    int min;
    int maxExclusive;
  };
  // The upper bound is left out, so {5, 6} can only give 5 and {-3, 3} gives six values, from -3
  // to 2.
  const Case cases[] = {{0, 10}, {-3, 3}, {5, 6}, {0, 2}};
  Random random(99);
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int v = random.Range(c.min, c.maxExclusive);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.maxExclusive);
      seen.insert(v);
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.maxExclusive - c.min)) << c.min;
  }
}

TEST(RandomTest, EmptyOrReversedIntRangeGivesTheMinimum) {
  Random random;
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(7, 3), 7);
  EXPECT_EQ(random.Range(INT_MAX, INT_MIN), INT_MAX);
  for (int i = 0; i < 100; ++i) {
    // The width of this range does not fit an int, so computing it as a signed difference would
    // overflow.
    const int v = random.Range(INT_MIN, INT_MAX);
    EXPECT_LT(v, INT_MAX);
  }
}

TEST(RandomTest, EachEngineHasOneGeneratorOfItsOwn) {
  Logger log;
  Engine engine(log);
  Engine other(log);
  EXPECT_EQ(&engine.GetRandom(), &engine.GetRandom());
  EXPECT_NE(&engine.GetRandom(), &other.GetRandom());
  engine.GetRandom().Seed(3);
  Random same(3);
  Random unseeded;
  EXPECT_EQ(engine.GetRandom().NextBits(), same.NextBits());
  // Seeding one engine must leave the other on the default sequence.
  EXPECT_EQ(other.GetRandom().NextBits(), unseeded.NextBits());
}

}  // namespace
}  // namespace host
