#include <gtest/gtest.h>

#include "host/render/Camera.h"
#include "host/ui/Slider.h"
#include "input/CameraControl.h"
#include "input/InputWorld.h"

namespace {

using host::InputDevices;
using testing_support::InputWorld;

class CameraControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::SceneObject& cameraObject = world.engine.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    camera = &cameraObject.AddComponent<host::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 20.0f;
    host::SceneObject& object = world.engine.CreateObject("Zoom");
    slider = &world.engine.CreateObject("Zoom Slider").AddComponent<host::Slider>();
    zoom = &object.AddComponent<CameraControl>();
    zoom->sizeSlider = slider;
    world.Frame();  // before the first frame: the slider takes the range and the size
  }

  // Two fingers at `left` and `right`, moved there this frame (they go down first if new).
  void Pinch(float gap, bool first = false) {
    world.Frame([=](InputDevices& d) {
      if (first) {
        d.TouchDown(1, {400, 300});
        d.TouchDown(2, {400 + gap, 300});
      } else {
        d.TouchMove(2, {400 + gap, 300});
      }
    });
  }

  InputWorld world;
  host::Camera* camera = nullptr;
  host::Slider* slider = nullptr;
  CameraControl* zoom = nullptr;
};

TEST_F(CameraControlTest, TheSliderTakesTheRangeAndDrivesTheSize) {
  EXPECT_FLOAT_EQ(slider->MinValue(), 5.0f);
  EXPECT_FLOAT_EQ(slider->MaxValue(), 50.0f);
  EXPECT_FLOAT_EQ(slider->Value(), 20.0f);
  slider->SetValue(30.0f);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 30.0f);
  zoom->UpdateSize(80.0f);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 50.0f);
}

TEST_F(CameraControlTest, ScrollZoomsByTheWheelAxis) {
  world.Frame([](InputDevices& d) { d.AddScroll({0.0f, 2.0f}); });
  EXPECT_FLOAT_EQ(camera->orthographicSize, 18.0f);  // 20 - 0.2 × 10 × 1
  world.Frame([](InputDevices& d) { d.AddScroll({0.0f, -200.0f}); });
  EXPECT_FLOAT_EQ(camera->orthographicSize, 50.0f);
}

TEST_F(CameraControlTest, APinchOfATenthOfAPixelOrLessDoesNotZoom) {
  // Steps of 3/32 pixel (exact in floating point), each under the threshold from the last.
  Pinch(100.0f, true);  // the first step takes the reference distance
  EXPECT_FLOAT_EQ(camera->orthographicSize, 20.0f);
  Pinch(100.09375f);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 20.0f);
  EXPECT_FLOAT_EQ(zoom->lastPinchDistance, 100.09375f);
  Pinch(100.1875f);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 20.0f);
  Pinch(100.5f);  // 0.3125 pixel: zooms
  EXPECT_LT(camera->orthographicSize, 20.0f);
}

TEST_F(CameraControlTest, SpreadingTheFingersZoomsInAndWorksWhilePaused) {
  world.engine.Time().SetTimeScale(0.0f);
  Pinch(100.0f, true);
  Pinch(130.0f);
  // target = 20 - 30 × 10 × dt; moved by dt × 15 of the way there.
  const float dt = 1.0f / 60;
  const float target = 20.0f - 30.0f * 10.0f * dt;
  EXPECT_NEAR(camera->orthographicSize, 20.0f + (target - 20.0f) * dt * 15.0f, 1e-4);
  EXPECT_NEAR(slider->Value(), camera->orthographicSize, 1e-6);
  EXPECT_FLOAT_EQ(zoom->lastPinchDistance, 130.0f);
  // A third finger ends the pinch and the next pinch starts from its own distance.
  world.Frame([](InputDevices& d) { d.TouchDown(3, {10, 10}); });
  EXPECT_TRUE(zoom->shouldResetPinchDistance);
}

}  // namespace
