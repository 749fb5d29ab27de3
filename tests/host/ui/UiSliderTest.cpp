/*
 * Tests the slider without a scene file or pointer input: each test builds one in an empty engine
 * and calls its setters. A new value is clamped to the range, rounded if whole numbers are on,
 * stored, and passed to listeners only if it differs from the stored one. The fixture's list of
 * heard values is how the tests tell a silent change from a notified one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/Engine.h"
#include "host/platform/Logger.h"
#include "host/ui/Slider.h"

namespace {

class UiSlider : public ::testing::Test {
 protected:
  void SetUp() override { log.SetEcho(false); }

  // A slider in the world with a listener that records every notified value.
  host::Slider& MakeSlider(float min, float max, bool whole) {
    auto& slider = engine.CreateObject("Slider").AddComponent<host::Slider>();
    slider.SetMinValue(min);
    slider.SetMaxValue(max);
    slider.SetWholeNumbers(whole);
    // Added last, so any clamping caused by setting up the range is not recorded.
    slider.AddListener([this](float value) { heard.push_back(value); });
    return slider;
  }

  // The log comes before the engine because the engine is constructed from it and must be
  // destroyed first.
  host::Logger log;
  host::Engine engine{log};
  std::vector<float> heard;
};

struct ClampCase {
  float min, max;
  bool whole;
  float set, expected;
};

TEST_F(UiSlider, SettingTheValueClampsAndRoundsIt) {
  // For a reversed range the bounds have to be put in order before clamping. With 10 to -10,
  // testing 20 against the minimum and then the maximum as given would yield -10 instead of 10.
  const ClampCase cases[] = {
      {0, 100, false, 50.5f, 50.5f}, {0, 100, false, -3, 0},     {0, 100, false, 250, 100},
      {0, 100, true, 42.4f, 42},     {0, 100, true, 42.6f, 43},  {0, 100, true, 2.5f, 2},  // halves to even
      {0, 100, true, 3.5f, 4},       {5, 50, true, 70, 50},      {5, 50, false, 1, 5},
      {10, -10, false, 20, 10},      {10, -10, false, -20, -10},  // a reversed range still clamps
  };
  for (const ClampCase& c : cases) {
    host::Slider& slider = MakeSlider(c.min, c.max, c.whole);
    slider.SetValue(c.set);
    EXPECT_FLOAT_EQ(slider.Value(), c.expected) << "range " << c.min << ".." << c.max << " set " << c.set;
  }
}

TEST_F(UiSlider, CallbacksRunOnlyWhenTheStoredValueChanges) {
  host::Slider& slider = MakeSlider(0, 10, true);
  heard.clear();
  slider.SetValue(3);
  slider.SetValue(3.2f);  // rounds to 3: no change
  slider.SetValue(12);    // clamps to 10
  slider.SetValue(10);
  // Stores 5 without telling anyone, so the SetValue(5) after it finds no difference and stays
  // silent too.
  slider.SetValueWithoutNotify(5);
  slider.SetValue(5);  // already 5
  EXPECT_EQ(heard, (std::vector<float>{3, 10}));
  EXPECT_FLOAT_EQ(slider.Value(), 5);
}

TEST_F(UiSlider, ChangingTheRangeOrRoundingReclampsAndNotifies) {
  host::Slider& slider = MakeSlider(0, 100, false);
  slider.SetValue(80.5f);
  // Drops the notification for 80.5, leaving only those caused by the range and rounding setters.
  heard.clear();
  slider.SetMaxValue(90);        // still inside
  slider.SetWholeNumbers(true);  // 80.5 rounds to 80
  slider.SetMaxValue(50);        // 80 clamps to 50
  slider.SetMinValue(60);        // a reversed range 60..50 still holds 50
  EXPECT_EQ(heard, (std::vector<float>{80, 50}));
  EXPECT_FLOAT_EQ(slider.Value(), 50.0f);
  // The position is measured from the minimum towards the maximum even when they are reversed: (50
  // - 60) / (50 - 60) = 1.
  EXPECT_FLOAT_EQ(slider.NormalizedValue(), 1.0f);
}

TEST_F(UiSlider, RemovedListenersAreNotCalledAndACopyHasNone) {
  host::Slider& slider = MakeSlider(0, 1, false);
  int second = 0;
  int id = slider.AddListener([&second](float) { ++second; });
  slider.SetValue(0.5f);
  EXPECT_TRUE(slider.RemoveListener(id));
  // An id works once; removing it again reports false and does no harm to the remaining listener.
  EXPECT_FALSE(slider.RemoveListener(id));
  slider.SetValue(0.7f);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(heard.size(), 2u);

  // The copy is a separate slider without the listeners, so its change leaves the count at the two
  // values heard from the original, 0.5 and 0.7.
  host::SceneObject& copy = engine.Instantiate(slider.GetOwner());
  copy.GetComponent<host::Slider>()->SetValue(0.1f);
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_FLOAT_EQ(copy.GetComponent<host::Slider>()->Value(), 0.1f);
}

TEST_F(UiSlider, ValueMovesTheFillAndHandleAnchors) {
  host::Slider& slider = MakeSlider(0, 200, false);
  auto& fill = engine.CreateObject("Fill", &slider.GetTransform()).AddComponent<host::RectTransform>();
  auto& handle = engine.CreateObject("Handle", &slider.GetTransform()).AddComponent<host::RectTransform>();
  slider.fillRect = &fill;
  slider.handleRect = &handle;
  // 50 of 200 is 0.25: the fill stretches from 0 to there and the handle sits at that point.
  slider.SetValue(50);
  EXPECT_EQ(fill.anchorMin.x, 0.0f);
  EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.25f);
  EXPECT_FLOAT_EQ(handle.anchorMin.x, 0.25f);
  slider.direction = host::SliderDirection::TopToBottom;
  // 150 of 200 is 0.75, measured down from the top, so the edge is at 1 - 0.75 = 0.25 on the y
  // axis. The fill now spans from 0.25 up to 1.
  slider.SetValue(150);
  EXPECT_FLOAT_EQ(fill.anchorMin.y, 0.25f);
  EXPECT_FLOAT_EQ(fill.anchorMax.y, 1.0f);
  EXPECT_FLOAT_EQ(handle.anchorMax.y, 0.25f);
}

}  // namespace
