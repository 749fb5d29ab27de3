#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <stb_image.h>

#include "host/Engine.h"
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
#include "host/render/gl/GlTextureCache.h"
#include "support/GlWindowFixture.h"
#include "tools/texgen/TextureCatalog.h"

namespace {

// Mean colour (sRGB, 0..1) and the spread of brightness over a picture or a part of it.
struct Measure {
  double r = 0, g = 0, b = 0, deviation = 0;
};

Measure MeasureOf(const std::uint8_t* rgba, int width, int x0, int x1, int height) {
  Measure m;
  double squares = 0.0;
  const double count = static_cast<double>(x1 - x0) * height;
  for (int y = 0; y < height; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      m.r += p[0] / 255.0;
      m.g += p[1] / 255.0;
      m.b += p[2] / 255.0;
      const double y709 = (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
      squares += y709 * y709;
    }
  m.r /= count;
  m.g /= count;
  m.b /= count;
  const double mean = 0.2126 * m.r + 0.7152 * m.g + 0.0722 * m.b;
  m.deviation = std::sqrt(std::max(0.0, squares / count - mean * mean));
  return m;
}

// Material samples drawn in a window on a private Xvfb: an orthographic camera looking along +z at a
// box whose front face fills the view, lit by white ambient light alone (so a pixel is the texture
// times the material's colour), no fog.
class GlMaterial : public testing_support::GlWindowFixture {
 protected:
  static constexpr int kWidth = 512;
  static constexpr int kHeight = 256;

  GlMaterial()
      : GlWindowFixture({.width = kWidth, .height = kHeight, .display = {kWidth, kHeight}, .rendererMsaaSamples = 0}) {}

  void SetUp() override {
    GlWindowFixture::SetUp();
    if (!Opened()) return;
    renderSettings_.ambientLight = {1, 1, 1, 1};
    renderSettings_.fog = false;

    host::SceneObject& eye = engine_->CreateObject("Camera");
    camera_ = &eye.AddComponent<host::Camera>();
    camera_->orthographic = true;
    camera_->clearFlags = host::CameraClearFlags::SolidColor;
    camera_->backgroundColor = {0, 0, 0, 1};
    host::SceneObject& box = engine_->CreateObject("Sample");
    box.GetTransform().SetPosition({0, 0, 2});
    sample_ = &box.AddComponent<host::MeshRenderer>();
    sample_->primitive = host::PrimitiveType::Box;
    engine_->Step(1.0f / 60.0f);
  }

  // Frames `width` x `height` pixels of a box face `metres` wide and 1 m high, at 128 pixels a metre.
  host::PixelImage Draw(int width, int height) {
    camera_->orthographicSize = 0.5f * height / 128.0f;
    sample_->GetTransform().localScale = {width / 128.0f, height / 128.0f, 0.1f};
    renderer_->Draw(renderScene_, renderSettings_, {width, height}, 1.0f);
    host::GlRenderer::CheckErrors("the material sample");
    return host::Screenshot::ReadFramebuffer(width, height);
  }

  host::Camera* camera_ = nullptr;
  host::MeshRenderer* sample_ = nullptr;
};

// Every colour texture, on a face showing exactly two repeats of it near and many far (its
// mipmaps): the picture has the texture's detail and mean colour, tinted by the material's colour.
TEST_F(GlMaterial, EveryTextureShowsItsDetailAndMeanColourTintedByTheMaterial) {
  for (const texgen::TextureRecipe& recipe : texgen::Catalog()) {
    SCOPED_TRACE(recipe.name);
    const texgen::Picture source = texgen::PaintColor(recipe);
    const Measure expected = MeasureOf(source.rgba.data(), source.width, 0, source.width, source.height);
    sample_->material = host::Material{};
    sample_->material.texture = recipe.name;
    sample_->material.tiling = 128.0f / recipe.size;  // one texel a pixel: 2 x 1 repeats in 256 x 128
    const host::PixelImage near = Draw(256, 128);
    const Measure shown = MeasureOf(near.rgba.data(), near.width, 0, near.width, near.height);
    EXPECT_NEAR(shown.r, expected.r, 0.02);
    EXPECT_NEAR(shown.g, expected.g, 0.02);
    EXPECT_NEAR(shown.b, expected.b, 0.02);
    EXPECT_GT(shown.deviation, expected.deviation * 0.8) << "the texture's detail";

    sample_->material.tiling *= 16.0f;  // far: sixteen texels a pixel, from the smaller mipmaps
    const host::PixelImage far = Draw(256, 128);
    const Measure small = MeasureOf(far.rgba.data(), far.width, 0, far.width, far.height);
    EXPECT_NEAR(small.r, expected.r, 0.04);
    EXPECT_NEAR(small.g, expected.g, 0.04);
    EXPECT_NEAR(small.b, expected.b, 0.04);

    sample_->material.tiling /= 16.0f;
    sample_->material.color = {0.5f, 1.0f, 0.25f, 1.0f};
    const host::PixelImage tinted = Draw(256, 128);
    const Measure tint = MeasureOf(tinted.rgba.data(), tinted.width, 0, tinted.width, tinted.height);
    EXPECT_NEAR(tint.r, expected.r * 0.5, 0.02);
    EXPECT_NEAR(tint.g, expected.g, 0.02);
    EXPECT_NEAR(tint.b, expected.b * 0.25, 0.02);
  }
  EXPECT_EQ(warnings_, "");
}

// Box projection keeps 128 texels a metre on a face 4 m wide (the texture repeats every metre);
// the box's own coordinates stretch one repeat over the face.
TEST_F(GlMaterial, BoxProjectionTilesAtAConstantDensityWhateverTheSize) {
  auto blockDifference = [](const host::PixelImage& image) {
    double sum = 0.0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < 128; ++x)
        for (int c = 0; c < 3; ++c) {
          const size_t a = (static_cast<size_t>(y) * image.width + x) * 4 + c;
          sum += std::abs(int(image.rgba[a]) - int(image.rgba[a + 128 * 4]));
        }
    return sum / (128.0 * image.height * 3.0);
  };
  sample_->material.texture = "textures/stone";  // 128 pixels: one texel a pixel
  for (host::UvMode mode : {host::UvMode::Auto, host::UvMode::Box}) {
    sample_->material.uvMode = mode;
    EXPECT_LT(blockDifference(Draw(512, 128)), 1.0) << static_cast<int>(mode);
  }
  sample_->material.uvMode = host::UvMode::Mesh;
  EXPECT_GT(blockDifference(Draw(512, 128)), 8.0);
  EXPECT_EQ(warnings_, "");
}

// Under a slanting sun, the normal map shades the relief (the picture differs from the flat one and
// has more contrast), and a smooth material catches a highlight that a rough one does not.
TEST_F(GlMaterial, NormalMapsShadeTheReliefAndSmoothSurfacesCatchAHighlight) {
  renderSettings_.ambientLight = {0.2f, 0.2f, 0.2f, 1};
  host::SceneObject& sunObject = engine_->CreateObject("Sun");
  sunObject.GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(30.0f, 30.0f, 0.0f))));
  host::Light& sun = sunObject.AddComponent<host::Light>();
  sun.type = host::LightType::Directional;
  sun.intensity = 1.0f;
  engine_->Step(1.0f / 60.0f);

  sample_->material.texture = "textures/stone";
  const host::PixelImage flat = Draw(256, 256);
  sample_->material.normalMap = "textures/stone_n";
  const host::PixelImage relief = Draw(256, 256);
  const Measure flatMeasure = MeasureOf(flat.rgba.data(), 256, 0, 256, 256);
  const Measure reliefMeasure = MeasureOf(relief.rgba.data(), 256, 0, 256, 256);
  EXPECT_GT(reliefMeasure.deviation, flatMeasure.deviation * 1.1);
  EXPECT_NEAR(reliefMeasure.r, flatMeasure.r, 0.08) << "the relief moves light about, it does not add much";

  // The sun straight behind the camera: a smooth face shines, a rough one does not, textured or not.
  sunObject.GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
  sample_->material.normalMap.clear();
  sample_->material.color = {0.5f, 0.5f, 0.5f, 1.0f};  // short of white when lit
  auto brightness = [&](const char* texture, float roughness) {
    sample_->material.texture = texture;
    sample_->material.roughness = roughness;
    const host::PixelImage image = Draw(256, 256);
    return MeasureOf(image.rgba.data(), 256, 0, 256, 256).r;
  };
  for (const char* texture : {"textures/stone", ""}) {
    SCOPED_TRACE(texture);
    EXPECT_GT(brightness(texture, 0.2f), brightness(texture, 1.0f) + 0.05);
  }
  EXPECT_EQ(warnings_, "");
}

// Every surface naming an image shares one texture; a missing image is reported once and drawn
// without it.
TEST_F(GlMaterial, SurfacesOfAKindShareOneTextureAndAMissingOneIsReportedOnce) {
  host::GlTextureCache& textures = renderer_->Textures();
  const host::GlTextureCache::Texture* first = textures.Get("textures/dirt");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, textures.Get("textures/dirt"));
  EXPECT_EQ(first->width, 256);
  sample_->material.texture = "textures/no_such_image";
  const host::PixelImage missing = Draw(256, 128);
  Draw(256, 128);
  const Measure white = MeasureOf(missing.rgba.data(), 256, 0, 256, 128);
  EXPECT_NEAR(white.r, 1.0, 0.01) << "drawn in the material's colour alone";
  EXPECT_EQ(warnings_.find("no_such_image"), warnings_.rfind("no_such_image")) << warnings_;
  EXPECT_NE(warnings_.find("no_such_image"), std::string::npos);
}

}  // namespace
