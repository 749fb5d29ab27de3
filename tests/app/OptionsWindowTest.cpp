// The options in a window: it opens as the settings saved it, the brightness lightens the picture,
// and the options screen draws in both languages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "host/platform/Screenshot.h"
#include "host/platform/Logger.h"
#include "host/platform/SettingsStore.h"
#include "host/platform/WindowDisplay.h"

namespace {

// mkdtemp writes the unique name over the X characters in place, so it needs the string's own
// buffer. Calls with the same name get different folders, which the brightness test relies on when
// it takes several shots under one name.
std::filesystem::path FreshFolder(const std::string& name) {
  std::string pattern = (std::filesystem::path(::testing::TempDir()) / (name + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
  return pattern;
}

// The mean of red, green and blue over all pixels, from 0 to 255, with alpha left out. One black
// and one white pixel give 765 / (3 * 2) = 127.5.
double MeanLevel(const host::PixelImage& image) {
  double sum = 0.0;
  for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) sum += image.rgba[i] + image.rgba[i + 1] + image.rgba[i + 2];
  return sum / (3.0 * static_cast<double>(image.width) * image.height);
}

class OptionsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running, so no test meets an empty display_.
    if (!host::WindowDisplay::XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    // The scripted mouse positions and the title area compared further down are given for a
    // display of this size.
    display_ = std::make_unique<host::WindowDisplay>(1280, 720);
    ASSERT_TRUE(display_->Started()) << display_->Problem();
  }

  // A screenshot of the fixture scene with `saved` settings and further `arguments`.
  host::PixelImage Shot(const std::string& name, const std::vector<std::pair<std::string, float>>& saved,
                        std::vector<std::string> arguments = {}) {
    // A new folder for each shot, so settings saved for one can't reach another.
    const std::filesystem::path folder = FreshFolder(name);
    {
      // The block ends the store before the application opens the same data folder.
      host::Logger log;
      host::SettingsStore store(folder / "data", log);
      for (const auto& [key, value] : saved) {
        // Brightness is a fraction and is stored as a float; the other settings used here are
        // whole numbers.
        if (key == "Brightness")
          store.SetFloat(key, value);
        else
          store.SetInt(key, static_cast<int>(value));
      }
      EXPECT_TRUE(store.Save());
    }
    std::vector<std::string> all = {"--scene",      std::string(PIGFARM_TEST_DATA_DIR) + "/golden/WindowFixture.json",
                                    "--screenshot", (folder / "shot.png").string(),
                                    "--data-dir",   (folder / "data").string()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // Not an ASSERT, because those only work in functions that return void.
    EXPECT_EQ(app::Application().Run(app::ParseCommandLine(all)), 0);
    return host::Screenshot::ReadPng(folder / "shot.png");
  }

  std::unique_ptr<host::WindowDisplay> display_;
};

TEST_F(OptionsWindowTest, TheWindowOpensAsSavedUnlessTheCommandLineSaysOtherwise) {
  const host::PixelImage saved = Shot("options-size", {{"WindowWidth", 400}, {"WindowHeight", 240}});
  EXPECT_EQ(saved.width, 400);
  EXPECT_EQ(saved.height, 240);
  // The saved size is the same as before, so 320 x 180 can only come from the command line.
  const host::PixelImage given =
      Shot("options-size-given", {{"WindowWidth", 400}, {"WindowHeight", 240}}, {"--width", "320", "--height", "180"});
  EXPECT_EQ(given.width, 320);
  EXPECT_EQ(given.height, 180);
}

TEST_F(OptionsWindowTest, BrightnessIsAGammaOfTheFinalPictureAtEveryQuality) {
  for (const char* quality : {"low", "medium"}) {
    SCOPED_TRACE(quality);
    // All three pictures get the same size and quality, which leaves the brightness as the only
    // difference between their means.
    const std::vector<std::string> arguments = {"--width", "320", "--height", "180", "--quality", quality};
    const double plain = MeanLevel(Shot("options-bright", {{"Brightness", 1.0f}}, arguments));
    const double bright = MeanLevel(Shot("options-bright", {{"Brightness", 2.0f}}, arguments));
    const double dark = MeanLevel(Shot("options-bright", {{"Brightness", 0.5f}}, arguments));
    EXPECT_GT(bright, plain + 10.0);
    EXPECT_LT(dark, plain - 10.0);
  }
}

// A size chosen in the options applies at once (this display is 1280 x 720, so one step down is
// 1024 x 576) and is kept.
TEST_F(OptionsWindowTest, AWindowSizeChosenInTheOptionsAppliesAtOnce) {
  const std::filesystem::path folder = FreshFolder("options-resize");
  {
    // The inner block closes the script, and so writes it out, before the application reads it.
    std::ofstream script(folder / "resize.script");
    // The click opens the options, two presses down reach the window size and one press left takes
    // the next smaller size. The picture is taken at 1.5, half a second after the last key, when
    // the window has its new size.
    script << "at 0.5 mouse move 1147 657\nat 0.6 mouse tap left\nat 0.8 key tap downArrow\n"
              "at 0.9 key tap downArrow\nat 1.0 key tap leftArrow\n";
  }
  ASSERT_EQ(app::Application().Run(app::ParseCommandLine(
                {"--script", (folder / "resize.script").string(), "--screenshot", (folder / "shot.png").string(),
                 "--screenshot-at", "1.5", "--data-dir", (folder / "data").string()})),
            0);
  const host::PixelImage shot = host::Screenshot::ReadPng(folder / "shot.png");
  EXPECT_EQ(shot.width, 1024);
  EXPECT_EQ(shot.height, 576);
  host::Logger log;
  // Reads the folder again with a store of its own, which shows that the choice reached the disk
  // and not just the running window.
  host::SettingsStore kept(folder / "data", log);
  EXPECT_EQ(kept.GetInt("WindowWidth"), 1024);
  EXPECT_EQ(kept.GetInt("WindowHeight"), 576);
}

// The screen itself, from the main menu's Options button, in Chinese and in English.
TEST_F(OptionsWindowTest, TheScreenDrawsInBothLanguages) {
  const std::filesystem::path folder = FreshFolder("options-languages");
  {
    std::ofstream script(folder / "open.script");
    script << "at 0.5 mouse move 1147 657\nat 0.6 mouse tap left\n";
  }
  std::vector<host::PixelImage> shots;
  for (const char* language : {"zh", "en"}) {
    const std::string shot = (folder / (std::string(language) + ".png")).string();
    // Each language has its own data folder, so nothing the first run saves can influence the
    // second.
    ASSERT_EQ(app::Application().Run(app::ParseCommandLine({"--script", (folder / "open.script").string(),
                                                            "--screenshot", shot, "--screenshot-at", "1", "--language",
                                                            language, "--data-dir", (folder / language).string()})),
              0);
    shots.push_back(host::Screenshot::ReadPng(shot));
  }
  // The pixel offsets below are worked out from this width, so it has to be right before they are
  // used.
  ASSERT_EQ(shots[0].width, 1280);
  // The screen covers the menu (dark) and the two titles differ.
  for (const host::PixelImage& shot : shots) EXPECT_LT(MeanLevel(shot), 60.0);
  // Compares the red channel in a strip of 280 x 50 pixels at the top middle, where the title
  // stands. More than 200 of its 14000 pixels must differ.
  size_t differing = 0;
  for (size_t y = 10; y < 60; ++y)
    for (size_t x = 500; x < 780; ++x) {
      const size_t at = (y * static_cast<size_t>(shots[0].width) + x) * 4;
      differing += shots[0].rgba[at] != shots[1].rgba[at];
    }
  EXPECT_GT(differing, 200u);
}

}  // namespace
