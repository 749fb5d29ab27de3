// Shadows and the post-processing pass at each quality level, drawn in a window on a private Xvfb
// (software OpenGL) from small scenes built in code.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "host/Engine.h"
#include "host/Transform.h"
#include "host/platform/Logger.h"
#include "host/platform/Screenshot.h"
#include "host/platform/Window.h"
#include "host/platform/WindowDisplay.h"
#include "host/render/Camera.h"
#include "host/render/Light.h"
#include "host/render/MeshRenderer.h"
#include "host/render/RenderScene.h"
#include "host/render/RenderSettings.h"
#include "host/render/gl/GlRenderer.h"
#include "support/GlWindowFixture.h"
#include "support/PrimitiveBuilder.h"

namespace {

using host::RenderQuality;

constexpr int kWidth = 320;
constexpr int kHeight = 180;

class GlLightAndShadeTest : public testing_support::GlWindowFixture {
 protected:
  GlLightAndShadeTest() : GlWindowFixture({.width = kWidth, .height = kHeight, .generatedTextures = false}) {}

  void SetUp() override {
    GlWindowFixture::SetUp();
    if (!Opened()) return;
    renderSettings_.ambientLight = {0.3f, 0.3f, 0.3f, 1.0f};
  }

  host::MeshRenderer& Add(host::PrimitiveType type, glm::vec3 at, glm::vec3 scale, host::Color color) {
    return testing_support::AddPrimitive(*engine_, "Mesh", type, at, scale, color);
  }

  host::Light& AddLight(host::LightType type, glm::vec3 at, glm::vec3 angles) {
    host::SceneObject& object = engine_->CreateObject("Light");
    object.GetTransform().SetPosition(at);
    object.GetTransform().SetEulerAngles(angles);
    auto& light = object.AddComponent<host::Light>();
    light.type = type;
    light.castShadows = true;
    return light;
  }

  host::Camera& AddCamera(glm::vec3 at, glm::vec3 angles) {
    host::SceneObject& object = engine_->CreateObject("Camera");
    object.tag = "MainCamera";
    object.GetTransform().SetPosition(at);
    object.GetTransform().SetEulerAngles(angles);
    camera_ = &object.AddComponent<host::Camera>();
    camera_->clearFlags = host::CameraClearFlags::SolidColor;
    camera_->backgroundColor = {0, 0, 0, 1};
    return *camera_;
  }

  host::PixelImage Draw(RenderQuality quality) {
    renderer_->SetQuality(quality);
    EXPECT_EQ(renderer_->Quality(), quality) << warnings_;
    const glm::ivec2 size = window_->DrawableSize();
    renderer_->Draw(renderScene_, renderSettings_, size, 1.0f);
    host::GlRenderer::CheckErrors("the test frame");
    return host::Screenshot::ReadFramebuffer(size.x, size.y);
  }

  // Mean brightness (0..1) of the 7 x 7 pixels around where `world` shows.
  double BrightnessAt(const host::PixelImage& image, glm::vec3 world) const {
    const glm::vec3 screen = camera_->WorldToScreenPoint(world, glm::vec2(image.width, image.height));
    const int cx = static_cast<int>(screen.x), cy = image.height - 1 - static_cast<int>(screen.y);
    return Mean(image, cx - 3, cy - 3, cx + 4, cy + 4);
  }

  static double Mean(const host::PixelImage& image, int x0, int y0, int x1, int y1) {
    return MeanBrightness(image, x0, y0, x1, y1);
  }

  host::Camera* camera_ = nullptr;
};

// A post two metres high in the sun, seen from the side: its shadow on the ground behind it.
TEST_F(GlLightAndShadeTest, TheSunCastsShadowsFromMediumUpAsTheFlagsSay) {
  struct Case {
    RenderQuality quality;
    bool postCasts;
    bool groundReceives;
    bool sunCasts;
    bool shadow;
  };
  const Case cases[] = {
      {RenderQuality::Low, true, true, true, false},     {RenderQuality::Medium, true, true, true, true},
      {RenderQuality::High, true, true, true, true},     {RenderQuality::Medium, false, true, true, false},
      {RenderQuality::Medium, true, false, true, false}, {RenderQuality::Medium, true, true, false, false},
  };
  host::MeshRenderer& ground = Add(host::PrimitiveType::Plane, {0, 0, 0}, {2, 1, 2}, {0.7f, 0.7f, 0.7f, 1});
  host::MeshRenderer& post = Add(host::PrimitiveType::Box, {0, 1, 0}, {1, 2, 1}, {0.5f, 0.4f, 0.3f, 1});
  host::Light& sun = AddLight(host::LightType::Directional, {0, 10, 0}, {60, 0, 0});  // down towards +z
  AddCamera({6, 6, 1.2f}, {45, -90, 0});
  for (const Case& c : cases) {
    post.castShadows = c.postCasts;
    ground.receiveShadows = c.groundReceives;
    sun.castShadows = c.sunCasts;
    const host::PixelImage image = Draw(c.quality);
    const double shaded = BrightnessAt(image, {0, 0, 1.2f});
    const double lit = BrightnessAt(image, {2.5f, 0, 1.2f});
    SCOPED_TRACE(std::string(host::RenderQualityName(c.quality)) + " casts " + std::to_string(c.postCasts) +
                 " receives " + std::to_string(c.groundReceives) + " sun " + std::to_string(c.sunCasts));
    EXPECT_GT(lit, 0.3);
    if (c.shadow) {
      EXPECT_LT(shaded, lit * 0.75) << shaded << " vs " << lit;
    } else {
      EXPECT_GT(shaded, lit * 0.95) << shaded << " vs " << lit;
    }
  }
  EXPECT_EQ(warnings_, "");
}

// Looking straight down at the ground behind a post that stands out of view: its shadow still
// falls into the picture (casters are culled only when the light cannot carry their shadow into view).
TEST_F(GlLightAndShadeTest, APostOutOfViewStillCastsItsShadowIntoIt) {
  Add(host::PrimitiveType::Plane, {0, 0, 0}, {2, 1, 2}, {0.7f, 0.7f, 0.7f, 1});
  Add(host::PrimitiveType::Box, {0, 1, 0}, {1, 2, 1}, {0.5f, 0.4f, 0.3f, 1});
  AddLight(host::LightType::Directional, {0, 10, 0}, {60, 0, 0});  // down towards +z
  AddCamera({0, 1.5f, 1.6f}, {90, 0, 0});                          // sees the ground from z 0.7 to 2.5, not the post
  for (RenderQuality quality : {RenderQuality::Medium, RenderQuality::High}) {
    const host::PixelImage image = Draw(quality);
    const double shaded = BrightnessAt(image, {0, 0, 1.2f});
    const double lit = BrightnessAt(image, {1.1f, 0, 1.2f});
    SCOPED_TRACE(host::RenderQualityName(quality));
    EXPECT_GT(lit, 0.3);
    EXPECT_LT(shaded, lit * 0.75) << shaded << " vs " << lit;
  }
  EXPECT_EQ(warnings_, "");
}

// A tall post bending in the wind (sway) casts the shadow of where it is drawn, not of where it
// stands still.
TEST_F(GlLightAndShadeTest, ASwayingMeshCastsTheShadowOfWhereItIsDrawn) {
  Add(host::PrimitiveType::Plane, {0, 0, 0}, {2, 1, 2}, {0.7f, 0.7f, 0.7f, 1});
  host::MeshRenderer& post = Add(host::PrimitiveType::Box, {0, 1, 0}, {0.3f, 2, 0.3f}, {0.5f, 0.4f, 0.3f, 1});
  AddLight(host::LightType::Directional, {0, 10, 0}, {60, 0, 0});  // down towards +z
  AddCamera({6, 6, 1.2f}, {45, -90, 0});
  // At the frame's time (1 s) the wind bends the post's top (1 m above its foot in its own units)
  // by `sway` metres towards +x and 0.58 x that towards +z; a point 3/4 up moves 9/16 of that, and
  // the sun lays its shadow 0.577 m further along +z per metre of height.
  const float sway = 1.5f;
  const float bend = sway * 0.5625f;
  const glm::vec3 bentShadow(bend, 0, bend * 0.58f + 1.5f * 0.577f);
  const glm::vec3 openGround(2.5f, 0, bentShadow.z);
  for (float amount : {0.0f, sway}) {
    post.sway = amount;
    const host::PixelImage image = Draw(RenderQuality::Medium);
    const double there = BrightnessAt(image, bentShadow);
    const double lit = BrightnessAt(image, openGround);
    SCOPED_TRACE("sway " + std::to_string(amount));
    EXPECT_GT(lit, 0.3);
    if (amount > 0.0f) {
      EXPECT_LT(there, lit * 0.75) << there << " vs " << lit;
    } else {
      EXPECT_GT(there, lit * 0.95) << there << " vs " << lit;
    }
  }
  EXPECT_EQ(warnings_, "");
}

// A lamp behind a crate: the crate's shadow on the ground at high only.
TEST_F(GlLightAndShadeTest, LocalLightsCastShadowsAtHigh) {
  renderSettings_.ambientLight = {0.05f, 0.05f, 0.05f, 1.0f};
  Add(host::PrimitiveType::Plane, {0, 0, 0}, {2, 1, 2}, {0.7f, 0.7f, 0.7f, 1});
  Add(host::PrimitiveType::Box, {0, 0.5f, 0}, {1, 1, 1}, {0.5f, 0.4f, 0.3f, 1});
  host::Light& lamp = AddLight(host::LightType::Point, {0, 0.8f, -2}, {0, 0, 0});
  lamp.range = 10;
  lamp.intensity = 1.5f;
  AddCamera({5, 5, 2}, {45, -90, 0});
  for (RenderQuality quality : {RenderQuality::Medium, RenderQuality::High}) {
    const host::PixelImage image = Draw(quality);
    const double behind = BrightnessAt(image, {0, 0, 2});
    const double beside = BrightnessAt(image, {2.5f, 0, 2});
    SCOPED_TRACE(host::RenderQualityName(quality));
    EXPECT_GT(beside, 0.12);
    if (quality == RenderQuality::High) {
      EXPECT_LT(behind, beside * 0.6) << behind << " vs " << beside;
    } else {
      EXPECT_GT(behind, beside * 0.9) << behind << " vs " << beside;
    }
  }
  EXPECT_EQ(warnings_, "");
}

// A wall that glows mid-grey fills the view: its colour comes out as it went in at every level (the
// tone curve is straight through the mid-tones and the encoding is the one the colours were read
// with), and from medium up the vignette darkens the corners.
TEST_F(GlLightAndShadeTest, PostProcessingKeepsMidTonesAndDarkensTheCorners) {
  renderSettings_.ambientLight = {0, 0, 0, 1};
  host::MeshRenderer& wall = Add(host::PrimitiveType::Box, {0, 0, 3}, {20, 20, 0.1f}, {0, 0, 0, 1});
  wall.material.emissionColor = {0.5f, 0.5f, 0.5f, 1};
  AddCamera({0, 0, 0}, {0, 0, 0});
  for (RenderQuality quality : {RenderQuality::Low, RenderQuality::Medium, RenderQuality::High}) {
    const host::PixelImage image = Draw(quality);
    SCOPED_TRACE(host::RenderQualityName(quality));
    const double centre = Mean(image, kWidth / 2 - 10, kHeight / 2 - 10, kWidth / 2 + 10, kHeight / 2 + 10);
    const double corner = Mean(image, 0, 0, 12, 12);
    EXPECT_NEAR(centre, 0.5, 0.02);
    if (quality == RenderQuality::Low)
      EXPECT_NEAR(corner, centre, 0.005);
    else
      EXPECT_LT(corner, centre * 0.85);
  }
  EXPECT_EQ(warnings_, "");
}

}  // namespace

// Ground under a roof, seen from eye height: darker than the open ground at every level, by the
// sun's shadow map from medium up and by the cover over it at low, which has no shadow maps.
TEST_F(GlLightAndShadeTest, GroundUnderARoofIsDarkerThanTheOpenGroundAtEveryLevel) {
  Add(host::PrimitiveType::Plane, {0, 0, 0}, {2, 1, 2}, {0.7f, 0.7f, 0.7f, 1});
  Add(host::PrimitiveType::Box, {0, 2.5f, 0}, {4, 0.2f, 4}, {0.5f, 0.4f, 0.3f, 1});
  AddLight(host::LightType::Directional, {0, 10, 0}, {60, 0, 0});
  AddCamera({8, 1.6f, 0}, {15, -90, 0});
  for (RenderQuality quality : {RenderQuality::Low, RenderQuality::Medium, RenderQuality::High}) {
    const host::PixelImage image = Draw(quality);
    const double sheltered = BrightnessAt(image, {0, 0, 0});
    const double open = BrightnessAt(image, {4, 0, 0});
    EXPECT_LT(sheltered, open * 0.75) << host::RenderQualityName(quality) << ": " << sheltered << " vs " << open;
  }
  EXPECT_EQ(warnings_, "");
}
