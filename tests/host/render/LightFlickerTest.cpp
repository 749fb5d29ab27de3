/*
 * Steps a small engine holding one flickering lamp and records the light's intensity after each
 * frame. Comparing such runs shows that the flicker repeats for a seed, stays within its amount,
 * depends on game time and not on frame count, and leaves the engine's own random numbers alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "host/Engine.h"
#include "host/Random.h"
#include "host/platform/Logger.h"
#include "host/render/Light.h"
#include "host/render/LightFlicker.h"

namespace {

// A lamp that flickers, stepped at a fixed frame time; the light's intensity after each frame.
std::vector<float> FlickerRun(float step, int frames, int seed = 11, host::Engine** keep = nullptr) {
  // Static, so that it outlives an engine handed out through `keep`.
  static host::Logger log;
  auto engine = std::make_unique<host::Engine>(log);
  host::SceneObject& lamp = engine->CreateObject("Lamp");
  auto& light = lamp.AddComponent<host::Light>();
  light.intensity = 1.5f;
  auto& flicker = lamp.AddComponent<host::LightFlicker>();
  flicker.amount = 0.1f;
  flicker.randomSeed = seed;
  std::vector<float> intensities;
  for (int i = 0; i < frames; ++i) {
    engine->Step(step);
    intensities.push_back(light.intensity);
  }
  // The caller takes ownership through `keep` and must delete the engine; otherwise it ends with
  // this function.
  if (keep) *keep = engine.release();
  return intensities;
}

TEST(LightFlicker, RepeatsExactlyAndStaysNearTheLightsIntensity) {
  const std::vector<float> first = FlickerRun(1.0f / 60.0f, 600);
  EXPECT_EQ(FlickerRun(1.0f / 60.0f, 600), first);
  float lowest = 10.0f, highest = 0.0f;
  for (float value : first) {
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
  }
  // An amount of 0.1 around 1.5 allows 1.35 to 1.65.
  EXPECT_GE(lowest, 1.5f * 0.9f - 1e-4f);
  EXPECT_LE(highest, 1.5f * 1.1f + 1e-4f);
  EXPECT_GT(highest - lowest, 1.5f * 0.05f);            // it does flicker
  EXPECT_NE(FlickerRun(1.0f / 60.0f, 600, 12), first);  // another seed, another flame
}

TEST(LightFlicker, FollowsGameTimeWhateverTheFrameRate) {
  const std::vector<float> at60 = FlickerRun(1.0f / 60.0f, 120);
  const std::vector<float> at30 = FlickerRun(1.0f / 30.0f, 60);
  // Frame i at 30 fps ends at (i + 1) / 30 s, as does frame 2i + 1 at 60 fps: at30[0] and at60[1]
  // both stand at 1/30 s.
  for (int i = 0; i < 60; ++i) EXPECT_NEAR(at30[i], at60[2 * i + 1], 1e-4f) << i;
}

TEST(LightFlicker, LeavesTheGamesRandomSequenceAloneAndPutsTheIntensityBack) {
  host::Random untouched;  // where a fresh engine's generator starts
  host::Engine* raw = nullptr;
  FlickerRun(1.0f / 60.0f, 30, 11, &raw);
  std::unique_ptr<host::Engine> engine(raw);
  EXPECT_EQ(engine->GetRandom().NextBits(), untouched.NextBits());
  auto* flicker = engine->FindObjectOfType<host::LightFlicker>();
  ASSERT_NE(flicker, nullptr);
  auto* light = flicker->GetOwner().GetComponent<host::Light>();
  // The light must be off its base value now, or the check after disabling would prove nothing.
  EXPECT_NE(light->intensity, 1.5f);
  flicker->SetEnabled(false);
  EXPECT_FLOAT_EQ(light->intensity, 1.5f);
}

}  // namespace
