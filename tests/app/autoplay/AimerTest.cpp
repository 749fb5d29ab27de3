#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "app/autoplay/Aimer.h"

namespace {

using app::autoplay::Aimer;
using app::autoplay::AnglesTowards;
using app::autoplay::View;
using app::autoplay::YawDifference;

struct AngleCase {
  const char* what;
  glm::vec3 to;
  float yaw;
  float pitch;
};

TEST(Aimer, AnglesAreYawClockwiseFromNorthAndPitchPositiveDown) {
  const AngleCase cases[] = {{"north", {0, 0, 5}, 0, 0},        {"east", {3, 0, 0}, 90, 0},
                             {"west", {-3, 0, 0}, -90, 0},      {"south", {0, 0, -2}, 180, 0},
                             {"down ahead", {0, -1, 1}, 0, 45}, {"up ahead", {0, 1, 1}, 0, -45}};
  for (const AngleCase& c : cases) {
    const glm::vec2 angles = AnglesTowards({0, 0, 0}, c.to);
    EXPECT_NEAR(angles.x, c.yaw, 1e-3) << c.what;
    EXPECT_NEAR(angles.y, c.pitch, 1e-3) << c.what;
    View view;
    view.yaw = angles.x;
    view.pitch = angles.y;
    const glm::vec3 forward = view.Forward();
    EXPECT_NEAR(glm::dot(forward, glm::normalize(c.to)), 1.0f, 1e-5f) << c.what;
  }
  EXPECT_FLOAT_EQ(YawDifference(-170.0f, 170.0f), 20.0f);
  EXPECT_FLOAT_EQ(YawDifference(170.0f, -170.0f), -20.0f);
  EXPECT_FLOAT_EQ(YawDifference(540.0f, 0.0f), 180.0f);
}

// A view that turns `degreesPerPixel` for each pixel of motion, and not at all for motions smaller
// than `deadPixels` (the look input's dead zone): what mouse motion does to the game's view.
struct SimulatedView {
  float degreesPerPixel;
  float deadPixels;
  View view;

  void Move(glm::vec2 pixels) {
    if (std::abs(pixels.x) >= deadPixels) view.yaw += pixels.x * degreesPerPixel;
    if (std::abs(pixels.y) >= deadPixels) view.pitch -= pixels.y * degreesPerPixel;
  }
};

struct SensitivityCase {
  const char* what;
  float degreesPerPixel;
  float deadPixels;
};

TEST(Aimer, LearnsHowFarAPixelTurnsAndSettlesOnTheTarget) {
  const SensitivityCase cases[] = {{"the default sensitivity", 0.24f, 0.0f},
                                   {"a slow mouse", 0.05f, 0.0f},
                                   {"a fast mouse", 1.1f, 0.0f},
                                   {"motion under 5 pixels ignored", 0.02f, 5.0f}};
  for (const SensitivityCase& c : cases) {
    SimulatedView simulated{c.degreesPerPixel, c.deadPixels, {}};
    Aimer aimer;
    const float yaw = -120.0f, pitch = 25.0f;
    int frames = 0;
    for (; frames < 400; ++frames) {
      aimer.Observe(simulated.view, true);
      const glm::vec2 motion = aimer.MotionTowards(simulated.view, yaw, pitch);
      // Once the first motion has shown how far a pixel turns, no frame turns more than a flick.
      if (frames > 0) {
        EXPECT_LE(std::abs(motion.x) * c.degreesPerPixel, Aimer::kMaxTurnPerFrame * 1.01f) << c.what;
      }
      if (motion == glm::vec2(0.0f)) break;
      simulated.Move(motion);
    }
    EXPECT_LT(frames, 400) << c.what << ": the view never settled";
    // Within a few pixels' turn of the target.
    const float tolerance = c.degreesPerPixel * (c.deadPixels + 1.0f);
    EXPECT_NEAR(YawDifference(simulated.view.yaw, yaw), 0.0f, tolerance) << c.what;
    EXPECT_NEAR(simulated.view.pitch, pitch, tolerance) << c.what;
  }
}

TEST(Aimer, LearnsNothingWhileTheViewCannotTurn) {
  Aimer aimer;
  View frozen;
  for (int i = 0; i < 10; ++i) {
    aimer.Observe(frozen, false);
    aimer.MotionTowards(frozen, 90.0f, 0.0f);
  }
  EXPECT_FLOAT_EQ(aimer.DegreesPerPixel().x, 0.24f);
  // Once free, the first frame turns by the usual step.
  aimer.Observe(frozen, true);
  EXPECT_FLOAT_EQ(aimer.MotionTowards(frozen, 90.0f, 0.0f).x, std::round(Aimer::kMaxTurnPerFrame / 0.24f));
}

}  // namespace
