#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "host/MathUtil.h"

namespace {

TEST(MathUtil, SlerpVectorTurnsTheDirectionAndBlendsTheLength) {
  const glm::vec3 halfway = host::SlerpVector({2, 0, 0}, {0, 4, 0}, 0.5f);
  EXPECT_NEAR(glm::length(halfway), 3.0f, 1e-5f);
  EXPECT_NEAR(halfway.x, halfway.y, 1e-5f);  // 45 degrees
  struct Case {
    glm::vec3 a, b;
    float t;
    glm::vec3 expected;
  };
  const Case cases[] = {
      {{1, 0, 0}, {0, 0, 1}, 0.0f, {1, 0, 0}},
      {{1, 0, 0}, {0, 0, 1}, 2.0f, {0, 0, 1}},     // t is clamped
      {{0, 0, 0}, {0, 0, -4}, 0.25f, {0, 0, -1}},  // no direction to turn from: the linear blend
      {{0, 0, 3}, {0, 0, 1}, 0.5f, {0, 0, 2}},
  };
  for (const Case& c : cases) {
    const glm::vec3 result = host::SlerpVector(c.a, c.b, c.t);
    EXPECT_NEAR(glm::length(result - c.expected), 0.0f, 1e-5f) << c.t;
  }
  // Opposite directions still turn, keeping the blended length.
  EXPECT_NEAR(glm::length(host::SlerpVector({1, 0, 0}, {-1, 0, 0}, 0.5f)), 1.0f, 1e-5f);
}

}  // namespace
