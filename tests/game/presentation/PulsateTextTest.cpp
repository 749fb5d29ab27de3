/*
 * Checks frame by frame that the pulsing text scales along a sine wave around the size it started
 * with, and that both ends of the swing are reached.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/TestScenes.h"
#include "game/presentation/PulsateText.h"
#include "host/Transform.h"

namespace {

TEST(PulsateTextTest, ScaleBreathesAroundTheFirstFrameSize) {
  testing_support::TestWorld world{testing_support::TestScenes()};
  auto& title = world.engine.CreateObject("Title");
  title.GetTransform().localScale = glm::vec3(2.0f);
  title.AddComponent<PulsateText>();
  float smallest = 10, largest = 0;
  for (int frame = 0; frame < 240; ++frame) {
    world.Step(1);
    const float t = world.engine.Time().Time();
    // The sine's range of -1 to 1 becomes a factor of 0.9 to 1.1, so a start of 2 swings between
    // 1.8 and 2.2.
    const float expected = 2.0f * (0.9f + 0.2f * (std::sin(t * 2.0f) + 1.0f) * 0.5f);
    ASSERT_NEAR(title.GetTransform().localScale.x, expected, 1e-4f) << "at " << t;
    smallest = std::min(smallest, title.GetTransform().localScale.y);
    largest = std::max(largest, title.GetTransform().localScale.y);
  }
  EXPECT_NEAR(smallest, 1.8f, 0.01f);
  EXPECT_NEAR(largest, 2.2f, 0.01f);
}

}  // namespace
