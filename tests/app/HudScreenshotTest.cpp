// Pictures of the farm's HUD in a window: a desktop player sees no touch control, a touch player sees
// the joystick and the round buttons where the touch panel puts them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "host/platform/Screenshot.h"
#include "host/platform/WindowDisplay.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

class HudScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!host::WindowDisplay::XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    display_ = std::make_unique<host::WindowDisplay>(kWidth, kHeight);
    ASSERT_TRUE(display_->Started()) << display_->Problem();
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "hud-shot-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    folder_ = pattern;
  }
  // The farm 4.5 s after it opens (the morning's screen has lifted), with `extra` options.
  host::PixelImage Shot(const std::string& name, std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments = {"--scene",         "Game",
                                          "--width",         std::to_string(kWidth),
                                          "--height",        std::to_string(kHeight),
                                          "--step",          "0.05",
                                          "--screenshot",    (folder_ / (name + ".png")).string(),
                                          "--screenshot-at", "4.5",
                                          "--data-dir",      (folder_ / "data").string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    EXPECT_EQ(app::Application().Run(app::ParseCommandLine(arguments)), 0);
    return host::Screenshot::ReadPng(folder_ / (name + ".png"));
  }
  // Mean brightness (0..255) of a square of `half` pixels around a point given from the lower-left
  // corner in pixels.
  static double Brightness(const host::PixelImage& image, int x, int yFromBottom, int half = 4) {
    double sum = 0.0;
    int count = 0;
    for (int y = kHeight - yFromBottom - half; y <= kHeight - yFromBottom + half; ++y)
      for (int px = x - half; px <= x + half; ++px) {
        const size_t at = (static_cast<size_t>(y) * image.width + px) * 4;
        sum += (image.rgba[at] + image.rgba[at + 1] + image.rgba[at + 2]) / 3.0;
        ++count;
      }
    return sum / count;
  }

  std::unique_ptr<host::WindowDisplay> display_;
  std::filesystem::path folder_;
};

TEST_F(HudScreenshot, TouchControlsAreDrawnOnlyForATouchPlayer) {
  const host::PixelImage desktop = Shot("desktop");
  const host::PixelImage touch = Shot("touch", {"--touch"});
  ASSERT_EQ(desktop.width, kWidth);
  ASSERT_EQ(touch.width, kWidth);
  // Where the panel puts them, scaled from 1920 x 1080: the joystick's handle, the E button, the pause
  // button (its centre, in pixels from the lower-left corner).
  struct Place {
    const char* control;
    int x, y;
  };
  for (const Place& place :
       {Place{"joystick", 93, 93}, Place{"E", kWidth - 67, 110}, Place{"pause", kWidth - 30, kHeight - 30}})
    EXPECT_GT(Brightness(touch, place.x, place.y), Brightness(desktop, place.x, place.y) + 25.0) << place.control;
}

}  // namespace
