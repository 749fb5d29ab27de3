/*
 * Compares the portable float conversions with std::to_chars and std::from_chars, which serve as
 * the reference. Writing is checked on chosen values and on random bit patterns, reading on valid,
 * partial and out-of-range texts. Because the expected results come from the standard library at
 * run time, these tests need a library that has both functions for floating point.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "host/platform/FloatChars.h"

namespace {

std::string Standard(float value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating NUL, so the end pointer gives the length.
  return std::string(buffer, result.ptr);
}

std::string Portable(float value) {
  char buffer[64];
  const auto result = host::portable::ToChars(buffer, buffer + sizeof buffer, value);
  EXPECT_EQ(result.ec, std::errc());
  return std::string(buffer, result.ptr);
}

// The portable form stands in for std::to_chars where the C++ library has none: the same text.
TEST(FloatChars, WritesTheSameShortestTextAsTheStandardLibrary) {
  // Includes values on both sides of the switch between notations: 100 stays "100", while 100000
  // becomes "1e+05" because that is one character shorter. 4.2e-39 and denorm_min are subnormal.
  const float table[] = {0.0f,
                         -0.0f,
                         0.1f,
                         0.9f,
                         1.0f,
                         100.0f,
                         1e5f,
                         123456790.0f,
                         1e-5f,
                         3.5e-7f,
                         -2.25f,
                         1e30f,
                         7e22f,
                         16777216.0f,
                         0.3f,
                         20.0f,
                         1.0f / 3.0f,
                         4.2e-39f,
                         std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::min(),
                         std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
  for (float value : table) EXPECT_EQ(Portable(value), Standard(value)) << Standard(value);
  // The fixed seed gives the same values in every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int i = 0; i < 20000; ++i) {
    // Random bits reach all exponents evenly, which random values from a range would not. The cast
    // matters because bit_cast needs equal sizes and the generator's result type may be wider than
    // 32 bits.
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    // True only for NaN.
    if (value != value) continue;
    ASSERT_EQ(Portable(value), Standard(value));
  }
}

TEST(FloatChars, ReadsWhatTheStandardLibraryReadsAndStopsWhereItStops) {
  // "12abc" stops after two characters and "1e" after one, while leading spaces and a plus sign
  // are not accepted at all.
  const char* const table[] = {"0.5", "-1e3", "12abc", "1e", ".5",      "inf",          "-nan",    "0x1p3",
                               "  1", "+1",   "",      "-",  "1e99999", "3.4028236e38", "7.0e-46", "20"};
  for (const char* text : table) {
    const char* end = text + std::strlen(text);
    double standard = -7.0, portable = -7.0;
    const auto a = std::from_chars(text, end, standard);
    const auto b = host::portable::FromChars(text, end, portable);
    EXPECT_EQ(b.ec, a.ec) << '"' << text << '"';
    EXPECT_EQ(b.ptr - text, a.ptr - text) << '"' << text << '"';
    // The value is compared only after a successful read, and NaN is left out because it never
    // equals itself.
    if (a.ec == std::errc() && standard == standard) {
      EXPECT_EQ(portable, standard) << '"' << text << '"';
    }
    // Float needs its own pass because its range is narrower: 3.4028236e38 fits a double but
    // rounds past the largest float, and 7.0e-46 is just under half the smallest one.
    float standardFloat = -7.0f, portableFloat = -7.0f;
    const auto c = std::from_chars(text, end, standardFloat);
    const auto d = host::portable::FromChars(text, end, portableFloat);
    EXPECT_EQ(d.ec, c.ec) << '"' << text << '"';
    EXPECT_EQ(d.ptr - text, c.ptr - text) << '"' << text << '"';
    if (c.ec == std::errc() && standardFloat == standardFloat) {
      EXPECT_EQ(portableFloat, standardFloat) << '"' << text << '"';
    }
  }
}

}  // namespace
