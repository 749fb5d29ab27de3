/*
 * Draws a fixed scene and its UI in a real GL window and judges the pixels read back, the
 * renderers' counters and the collected warnings. SetUp loads the scene and advances it by sixty
 * fixed steps; Draw then renders the scene, the UI over it, and returns the frame without moving
 * game time on. Tests therefore draw, change one thing and draw again, and the difference comes
 * from that change. The golden image test repeats this at three quality levels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "host/AssetStore.h"
#include "host/Engine.h"
#include "host/SceneCatalog.h"
#include "host/platform/Logger.h"
#include "host/platform/Screenshot.h"
#include "host/platform/Window.h"
#include "host/platform/WindowDisplay.h"
#include "host/render/Camera.h"
#include "host/render/Light.h"
#include "host/render/MeshRenderer.h"
#include "host/render/RenderScene.h"
#include "host/render/RenderSettings.h"
#include "host/render/gl/GlProgram.h"
#include "host/render/gl/GlRenderer.h"
#include "host/render/gl/GlTextureCache.h"
#include "host/ui/Canvas.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "host/ui/TextMesh.h"
#include "host/ui/UiSystem.h"
#include "host/ui/draw/UiRenderer.h"
#include "support/GlWindowFixture.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
const std::filesystem::path kGoldenDir = std::filesystem::path(PIGFARM_TEST_DATA_DIR) / "golden";

// A window on a private Xvfb with the renderers, drawing the fixture scene (a night farm with fog,
// the lantern, a fire and a HUD with Chinese text) at a fixed time.
class GlWindowTest : public testing_support::GlWindowFixture {
 protected:
  GlWindowTest() : GlWindowFixture({.width = kWidth, .height = kHeight}) {}

  void SetUp() override {
    GlWindowFixture::SetUp();
    // Without a window the rest is left unbuilt; TearDown can still run, since resetting an empty
    // pointer does nothing.
    if (!Opened()) return;
    // The UI renderer is given the scene renderer's texture cache, so renderer_ must exist first.
    // Its warnings gather in warnings_, one a line, for the tests to search or to expect empty.
    uiRenderer_ = std::make_unique<host::UiRenderer>(renderer_->Textures(),
                                                     [this](const std::string& text) { warnings_ += text + "\n"; });
    // The UI system is attached and sized before the scene loads, so both are in place when the
    // scene's objects appear.
    ui_.Attach(*engine_);
    ui_.SetScreenSize({kWidth, kHeight});
    engine_->SetSceneCatalog(std::make_shared<host::SceneCatalog>(PIGFARM_SOURCE_CONTENT_DIR));
    engine_->LoadSceneNow((kGoldenDir / "WindowFixture.json").string());
    // One second of frames: the fire's particles are under way.
    for (int i = 0; i < 60; ++i) engine_->Step(1.0f / 60.0f);
  }

  void TearDown() override {
    // Taken down in the reverse order of building: the engine, then the UI renderer, and last the
    // base class with the window and the renderer whose texture cache the UI renderer was given.
    engine_.reset();
    uiRenderer_.reset();
    GlWindowFixture::TearDown();
  }

  // The scene comes first because the UI is drawn over it. Errors are checked before the
  // read-back, so a bad GL call fails here and not as a puzzling pixel difference.
  host::PixelImage Draw() {
    const glm::ivec2 size = window_->DrawableSize();
    renderer_->Draw(renderScene_, renderSettings_, size, 1.0f);
    uiRenderer_->Draw(ui_, renderScene_, size, 1.0f / 60.0f);
    host::GlRenderer::CheckErrors("the fixture frame");
    return host::Screenshot::ReadFramebuffer(size.x, size.y);
  }

  // Finds the light by its object's exact name, so renaming the lantern in the fixture scene
  // breaks the tests that use it.
  host::Light& Lantern() {
    for (host::SceneObject* object : engine_->Objects())
      if (object->name == "Lantern") return *object->GetComponent<host::Light>();
    throw std::logic_error("the fixture has no lantern");
  }

  // Mean brightness (0..1) of a part of the image given in fractions of its size (top-left origin).
  static double MeanBrightness(const host::PixelImage& image, double x0, double y0, double x1, double y1) {
    // Fractions become pixels by cutting off the decimals: at 640 x 360, x0 = 0.3 gives column 192
    // and y0 = 0.85 gives row 306.
    return GlWindowFixture::MeanBrightness(image, static_cast<int>(x0 * image.width),
                                           static_cast<int>(y0 * image.height), static_cast<int>(x1 * image.width),
                                           static_cast<int>(y1 * image.height));
  }

  std::unique_ptr<host::UiRenderer> uiRenderer_;
  host::UiSystem ui_;
};

// The fixture at each quality level against its own golden image (low: window-fixture.png).
class GlWindowQualityTest : public GlWindowTest, public ::testing::WithParamInterface<host::RenderQuality> {};

TEST_P(GlWindowQualityTest, FixtureFrameMatchesTheGoldenImage) {
  renderer_->SetQuality(GetParam());
  // Without this check a fallback to another level would be compared with the wrong golden image.
  ASSERT_EQ(renderer_->Quality(), GetParam()) << warnings_;  // a shader that does not build falls back
  host::PixelImage actual = Draw();
  ASSERT_EQ(actual.width, kWidth);
  ASSERT_EQ(actual.height, kHeight);
  // Low has no suffix; the other levels add their name, so renaming a level also means renaming
  // its golden file.
  const std::string name = GetParam() == host::RenderQuality::Low
                               ? std::string("window-fixture")
                               : std::string("window-fixture-") + host::RenderQualityName(GetParam());
  const std::filesystem::path golden = kGoldenDir / (name + ".png");
  // The update run ends as skipped, since comparing a frame with the file just written from it
  // would prove nothing.
  if (std::getenv("PIGFARM_UPDATE_GOLDEN")) {
    host::Screenshot::WritePng(golden, actual);
    GTEST_SKIP() << "wrote " << golden;
  }
  ASSERT_TRUE(std::filesystem::exists(golden)) << golden << " is missing; PIGFARM_UPDATE_GOLDEN=1 writes it";
  host::PixelImage expected = host::Screenshot::ReadPng(golden);
  // The loop below indexes both images with the same offsets, so their sizes must agree first.
  ASSERT_EQ(expected.width, actual.width);
  ASSERT_EQ(expected.height, actual.height);
  // Drivers may round a little differently: count pixels that differ clearly, and the mean difference.
  long differing = 0;
  double sum = 0.0;
  // Four bytes a pixel, of which only red, green and blue are compared. A pixel off by 35 in green
  // alone has worst = 35 and counts as differing, and adds 35 to the sum.
  for (size_t i = 0; i < actual.rgba.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      int d = std::abs(int(actual.rgba[i + c]) - int(expected.rgba[i + c]));
      worst = std::max(worst, d);
      sum += d;
    }
    if (worst > 32) ++differing;
  }
  const double pixels = static_cast<double>(actual.width) * actual.height;
  const double mean = sum / (pixels * 3.0);
  // At 640 x 360 there are 230400 pixels, so up to 1152 may differ clearly. The mean catches the
  // other case, a slight shift over the whole frame that no single pixel shows.
  if (differing > pixels * 0.005 || mean > 1.5) {
    std::filesystem::path saved = std::filesystem::path(::testing::TempDir()) / (name + "-actual.png");
    host::Screenshot::WritePng(saved, actual);
    ADD_FAILURE() << differing << " pixels differ clearly, mean difference " << mean << "; this frame: " << saved;
  }
  EXPECT_EQ(warnings_, "");
}

INSTANTIATE_TEST_SUITE_P(EachLevel, GlWindowQualityTest,
                         ::testing::Values(host::RenderQuality::Low, host::RenderQuality::Medium,
                                           host::RenderQuality::High),
                         [](const ::testing::TestParamInfo<host::RenderQuality>& info) {
                           // The level's name becomes the end of the test's name, so it may hold
                           // only letters, digits and underscores.
                           return std::string(host::RenderQualityName(info.param));
                         });

TEST_F(GlWindowTest, NightIsDarkAndTheLanternLightsTheWay) {
  // No engine step lies between the two frames, so the fire and fog are at the same moment and
  // only the lantern differs.
  host::PixelImage lit = Draw();
  Lantern().SetEnabled(false);
  host::PixelImage unlit = Draw();
  // The whole frame is dark, the sky darkest.
  EXPECT_LT(MeanBrightness(lit, 0, 0, 1, 1), 0.2);
  EXPECT_LT(MeanBrightness(lit, 0.6, 0.0, 1.0, 0.25), 0.08);
  // The ground in front of the player is clearly brighter with the lantern than without it.
  const double near = MeanBrightness(lit, 0.3, 0.85, 0.7, 1.0);
  const double without = MeanBrightness(unlit, 0.3, 0.85, 0.7, 1.0);
  // The ratio shows that the lantern does the lighting; the absolute limit below rules out two
  // nearly black patches passing on ratio alone.
  EXPECT_GT(near, without * 2.0) << near << " vs " << without;
  EXPECT_GT(near, 0.1);
}

TEST_F(GlWindowTest, ALightWhoseReachIsOutOfViewIsNotUsed) {
  Draw();
  const int used = renderer_->Stats().lights;
  host::Light& lantern = Lantern();
  host::Transform& holder = lantern.GetTransform();
  const glm::vec3 held = holder.Position();
  // Far behind the camera, beyond its reach: it can light nothing in view.
  const host::Transform& eye = engine_->FindWithTag("MainCamera")->GetTransform();
  // With a range of 10 the light stands 15 units behind the eye, so its sphere ends 5 units short
  // of it.
  holder.SetPosition(eye.Position() - eye.Forward() * (lantern.range + 5.0f));
  Draw();
  EXPECT_EQ(renderer_->Stats().lights, used - 1);
  // Putting the lantern back must restore the count, which shows that the choice is made anew for
  // each frame.
  holder.SetPosition(held);
  Draw();
  EXPECT_EQ(renderer_->Stats().lights, used);
}

TEST_F(GlWindowTest, ChineseTextGetsItsGlyphsFromTheFontFound) {
  Draw();
  // The font fontconfig finds for Chinese (fonts-wqy-microhei), with the characters of the fixture.
  EXPECT_NE(uiRenderer_->Font().path, "");
  EXPECT_GT(uiRenderer_->GlyphCount(), 95 + 10);
  // The upper limit shows that only the characters needed are rasterised; a whole Chinese font has
  // many thousands.
  EXPECT_LT(uiRenderer_->GlyphCount(), 400);
  // Drawing the same texts again builds nothing new.
  const int builds = uiRenderer_->AtlasBuilds();
  Draw();
  EXPECT_EQ(uiRenderer_->AtlasBuilds(), builds);
}

TEST_F(GlWindowTest, LargeTextHasItsCharactersRasterisedLarger) {
  Draw();
  EXPECT_EQ(uiRenderer_->LargeGlyphCount(), 0);  // the fixture's labels are small at this size
  const int glyphs = uiRenderer_->GlyphCount();
  auto& canvas = engine_->CreateObject("Title Canvas").AddComponent<host::Canvas>();
  canvas.scaleMode = host::CanvasScaleMode::ConstantPixelSize;  // 100 units: 100 pixels
  host::SceneObject& title = engine_->CreateObject("Title", &canvas.GetTransform());
  title.AddComponent<host::RectTransform>().sizeDelta = {600, 200};
  auto& text = title.AddComponent<host::Text>();
  text.fontSize = 100;
  // Four characters but three different ones, hence three large glyphs below: a repeated character
  // shares its glyph.
  text.SetText("猪猪农场");
  engine_->Step(1.0f / 60.0f);
  const host::PixelImage shot = Draw();
  EXPECT_EQ(uiRenderer_->LargeGlyphCount(), 3);
  EXPECT_GE(uiRenderer_->GlyphCount(), glyphs);
  EXPECT_GT(MeanBrightness(shot, 0.0, 0.0, 1.0, 1.0), 0.0);
  EXPECT_EQ(warnings_, "");
}

TEST_F(GlWindowTest, AnEmptyFontFileGivesTheBuiltInFontAndOneWarning) {
  const std::filesystem::path empty =
      std::filesystem::path(::testing::TempDir()) / ("empty-font-" + std::to_string(::getpid()) + ".ttc");
  // The unnamed stream creates the file and closes it at the end of the statement, leaving it with
  // no bytes.
  std::ofstream{empty};
  uiRenderer_->SetFont({empty.string(), 0});
  Draw();
  // Removed only after the first Draw, so the warning is about an empty file and not a missing
  // one.
  std::filesystem::remove(empty);
  EXPECT_NE(warnings_.find(empty.string() + ": the font file is empty"), std::string::npos) << warnings_;
  EXPECT_NE(warnings_.find("built-in font"), std::string::npos) << warnings_;
  EXPECT_EQ(uiRenderer_->Font().path, "");
  // The second frame must add no text: the failure is reported once, not once a frame.
  const std::string said = warnings_;
  Draw();
  EXPECT_EQ(warnings_, said);
}

TEST_F(GlWindowTest, ShaderErrorsNameTheShader) {
  try {
    // The vertex shader is valid and the fragment shader is not, so the message must name the
    // right stage as well as the program.
    host::GlProgram broken("broken", "void main() { gl_Position = vec4(0.0); }", "void main() { oops; }");
    FAIL() << "a broken shader compiled";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("shader broken (fragment)"), std::string::npos) << error.what();
  }
}

TEST_F(GlWindowTest, TextMeshesAreHiddenByWhatStandsInFrontOfThem) {
  const host::Camera* camera = host::Camera::Main(*engine_);
  ASSERT_NE(camera, nullptr);
  const host::Transform& eye = camera->GetTransform();
  auto place = [&](host::SceneObject& object, float distance) {
    object.GetTransform().SetPosition(eye.Position() + eye.Forward() * distance);
    // With the eye's own rotation the object faces the camera squarely in the middle of the view.
    object.GetTransform().SetRotation(eye.Rotation());
  };
  host::SceneObject& sign = engine_->CreateObject("Test Sign");
  place(sign, 3.0f);
  auto& text = sign.AddComponent<host::TextMesh>();
  text.SetText("墓地");
  text.characterSize = 0.8f;
  text.anchor = host::TextAnchor::MiddleCenter;
  text.alignment = host::TextAlignment::Center;
  host::SceneObject& wall = engine_->CreateObject("Test Wall");
  wall.GetTransform().localScale = {8.0f, 8.0f, 0.1f};
  auto& renderer = wall.AddComponent<host::MeshRenderer>();
  renderer.primitive = host::PrimitiveType::Box;
  // A dark wall, so that the sign's text stands out when the wall is behind it.
  renderer.material.color = {0.1f, 0.1f, 0.1f, 1.0f};

  // Brightness of the middle of the frame with the sign shown or not.
  auto middle = [&](bool shown) {
    // Each call sets the sign's state itself, so the two calls inside one EXPECT may run in either
    // order.
    sign.SetActive(shown);
    return MeanBrightness(Draw(), 0.4, 0.4, 0.6, 0.6);
  };
  place(wall, 1.5f);  // between the eye and the sign
  // Behind the wall the sign must change nothing; a text mesh drawn without a depth test would
  // brighten the middle here.
  EXPECT_NEAR(middle(true), middle(false), 0.002);
  place(wall, 5.0f);  // behind the sign
  EXPECT_GT(middle(true), middle(false) + 0.02);
}

}  // namespace
