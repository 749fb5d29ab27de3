/*
 * Checks how a camera maps between world points, screen pixels and rays, for both projections, and
 * how the main camera is picked. The fixture puts one tagged camera at (0, 2, -10), and the tests
 * change its projection, rotation or enabled state before asking for a mapping. Screen points have
 * their origin at the bottom left and carry the depth in front of the camera as z.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "host/Engine.h"
#include "host/MathUtil.h"
#include "host/platform/Logger.h"
#include "host/render/Camera.h"

namespace {

class RenderCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    log.SetEcho(false);
    eye = &engine.CreateObject("Eye");
    eye->tag = "MainCamera";
    eye->GetTransform().localPosition = {0, 2, -10};
    camera = &eye->AddComponent<host::Camera>();
  }

  // The engine is built from log, so log has to be declared first: it is then constructed before
  // the engine and destroyed after it.
  host::Logger log;
  host::Engine engine{log};
  host::SceneObject* eye = nullptr;
  host::Camera* camera = nullptr;
  const glm::vec2 screen{1600, 800};  // aspect 2
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
  EXPECT_NEAR(glm::distance(actual, expected), 0.0f, 1e-3f)
      << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST_F(RenderCamera, OrthographicSizeIsHalfTheViewHeight) {
  camera->orthographic = true;
  camera->orthographicSize = 5;
  // The camera is at height 2 and sees 5 units up, so y = 7 lands on pixel row 800; z is the depth
  // from -10 to 0.
  ExpectNear(camera->WorldToScreenPoint({0, 7, 0}, screen), {800, 800, 10}, "top edge");
  ExpectNear(camera->WorldToScreenPoint({-10, -3, 4}, screen), {0, 0, 14}, "bottom-left corner");
  camera->orthographicSize = 10;  // zoomed out: the same point moves towards the centre
  ExpectNear(camera->WorldToScreenPoint({0, 7, 0}, screen), {800, 600, 10}, "zoomed out");
  host::Ray ray = camera->ScreenPointToRay({1600, 0}, screen);
  // The half height is now 10 and the half width 20, so the bottom-right pixel maps to x = 20 and
  // y = 2 - 10 = -8.
  ExpectNear(ray.origin, {20, -8, -10 + 0.3f}, "ray origin at the near plane");
  ExpectNear(ray.direction, {0, 0, 1}, "rays run parallel");
}

TEST_F(RenderCamera, PerspectiveRaysLeaveFromTheCameraThroughThePixel) {
  eye->GetTransform().SetEulerAngles({0, 90, 0});  // looking along +x
  camera->fieldOfView = 90;
  host::Ray centre = camera->ScreenPointToRay({800, 400}, screen);
  ExpectNear(centre.direction, {1, 0, 0}, "centre ray");
  ExpectNear(centre.origin, {0.3f, 2, -10}, "centre origin");
  host::Ray top = camera->ScreenPointToRay({800, 800}, screen);
  ExpectNear(top.direction, glm::normalize(glm::vec3(1, 1, 0)), "top edge at 45 degrees");
  // Round trip through the screen at several depths.
  for (glm::vec3 world : {glm::vec3(5, 3, -11), glm::vec3(40, -6, -2), glm::vec3(1, 2.2f, -10.3f)}) {
    glm::vec3 onScreen = camera->WorldToScreenPoint(world, screen);
    ExpectNear(camera->ScreenToWorldPoint(onScreen, screen), world, "round trip");
  }
  EXPECT_LT(camera->WorldToScreenPoint({-5, 2, -10}, screen).z, 0.0f);  // behind
  // The projection matrix agrees with the screen mapping.
  glm::vec3 world(7, 4, -8);
  // The aspect passed in must match the 1600 x 800 screen. Clip coordinates divided by w run from
  // -1 to 1, hence the (v + 1) / 2 scaling to pixels below.
  glm::vec4 clip = camera->ProjectionMatrix(2.0f) * camera->ViewMatrix() * glm::vec4(world, 1);
  glm::vec3 onScreen = camera->WorldToScreenPoint(world, screen);
  EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f * screen.x, onScreen.x, 1e-2f);
  EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f * screen.y, onScreen.y, 1e-2f);
  EXPECT_GT(clip.z / clip.w, -1.0f);
  EXPECT_LT(clip.z / clip.w, 1.0f);
}

TEST_F(RenderCamera, MainIsTheEnabledCameraOnTheMainCameraTag) {
  host::SceneObject& other = engine.CreateObject("Other");
  other.AddComponent<host::Camera>();
  EXPECT_EQ(host::Camera::Main(engine), camera);
  camera->SetEnabled(false);
  EXPECT_EQ(host::Camera::Main(engine), nullptr);  // an untagged camera is never main
  camera->SetEnabled(true);
  eye->SetActive(false);
  other.tag = "MainCamera";
  EXPECT_EQ(host::Camera::Main(engine), other.GetComponent<host::Camera>());
}

}  // namespace
