#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "host/Engine.h"
#include "host/platform/Logger.h"
#include "host/platform/Screenshot.h"
#include "host/platform/Window.h"
#include "host/platform/WindowDisplay.h"
#include "host/render/RenderScene.h"
#include "host/render/RenderSettings.h"
#include "host/render/gl/GlRenderer.h"
#include "host/render/gl/GlTextureCache.h"

namespace testing_support {

// The opening of the drawing tests: a window on a private Xvfb (software OpenGL) with the scene
// renderer, and an engine with the render services attached. Skips when Xvfb is not installed.
// A fixture that adds to the opening overrides SetUp, calls this one first and returns when it
// skipped or failed.
class GlWindowFixture : public ::testing::Test {
 protected:
  struct Shape {
    int width = 640;
    int height = 360;
    glm::ivec2 display = {1280, 720};
    int windowMsaaSamples = 0;  // the same picture whether or not the display offers multisampling
    int rendererMsaaSamples = 4;
    bool generatedTextures = true;  // the textures made at build time besides the content's
  };

  explicit GlWindowFixture(Shape shape) : shape_(shape) {}

  void SetUp() override {
    if (!host::WindowDisplay::XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    display_ = std::make_unique<host::WindowDisplay>(shape_.display.x, shape_.display.y);
    ASSERT_TRUE(display_->Started()) << display_->Problem();
    host::WindowSettings settings;
    settings.width = shape_.width;
    settings.height = shape_.height;
    settings.vsync = false;
    settings.msaaSamples = shape_.windowMsaaSamples;
    window_ = std::make_unique<host::Window>(settings);
    renderer_ = std::make_unique<host::GlRenderer>(
        PIGFARM_SOURCE_CONTENT_DIR, [this](const std::string& text) { warnings_ += text + "\n"; },
        shape_.rendererMsaaSamples);
    if (shape_.generatedTextures) renderer_->Textures().AddContentDir(PIGFARM_GENERATED_CONTENT_DIR);
    log_.SetEcho(false);
    engine_ = std::make_unique<host::Engine>(log_);
    renderSettings_.Attach(*engine_);
    renderScene_.Attach(*engine_);
  }

  void TearDown() override {
    engine_.reset();
    renderer_.reset();
    window_.reset();
  }

  bool Opened() const { return !IsSkipped() && !HasFailure(); }

  // Mean brightness (0..1, Rec. 709 weights) of the pixels [x0, x1) x [y0, y1), rows from the top.
  static double MeanBrightness(const host::PixelImage& image, int x0, int y0, int x1, int y1) {
    double total = 0.0;
    long count = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, image.height); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, image.width); ++x) {
        const std::uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
        total += (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
        ++count;
      }
    return count ? total / count : 0.0;
  }

  host::Logger log_;
  std::string warnings_;
  std::unique_ptr<host::WindowDisplay> display_;
  std::unique_ptr<host::Window> window_;
  std::unique_ptr<host::GlRenderer> renderer_;
  host::RenderSettings renderSettings_;
  host::RenderScene renderScene_;
  std::unique_ptr<host::Engine> engine_;

 private:
  Shape shape_;
};

}  // namespace testing_support
