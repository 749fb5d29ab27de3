#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>
#include <stdexcept>
#include <memory>
#include <string>

#include <SDL.h>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/WindowRunner.h"
#include "host/Engine.h"
#include "host/input/InputDevices.h"
#include "host/platform/AppFocus.h"
#include "host/platform/CursorState.h"
#include "host/platform/Logger.h"
#include "host/platform/Screenshot.h"
#include "host/platform/SettingsStore.h"
#include "host/platform/WindowDisplay.h"
#include "host/render/RenderScene.h"
#include "host/render/RenderSettings.h"
#include "host/ui/UiSystem.h"

namespace {

// A folder of this run alone (other builds may run the same tests at the same time).
std::filesystem::path FreshFolder(const std::string& name) {
  std::string pattern = (std::filesystem::path(::testing::TempDir()) / (name + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
  return pattern;
}

class WindowRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!host::WindowDisplay::XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    display_ = std::make_unique<host::WindowDisplay>(1280, 720);
    ASSERT_TRUE(display_->Started()) << display_->Problem();
  }
  std::unique_ptr<host::WindowDisplay> display_;
};

TEST_F(WindowRunnerTest, ScreenshotOptionWritesThePictureAndQuits) {
  const std::filesystem::path folder = FreshFolder("window-screenshot");
  app::Options options =
      app::ParseCommandLine({"--scene", std::string(PIGFARM_TEST_DATA_DIR) + "/golden/WindowFixture.json", "--width",
                             "320", "--height", "180", "--screenshot", (folder / "shot.png").string(),
                             "--screenshot-at", "0.25", "--data-dir", (folder / "data").string()});
  ASSERT_EQ(app::Application().Run(options), 0);
  host::PixelImage shot = host::Screenshot::ReadPng(folder / "shot.png");
  EXPECT_EQ(shot.width, 320);
  EXPECT_EQ(shot.height, 180);
  // Something was drawn: the picture is not one flat colour.
  bool varied = false;
  for (size_t i = 4; i < shot.rgba.size() && !varied; i += 4) varied = shot.rgba[i] != shot.rgba[0];
  EXPECT_TRUE(varied);
}

// A window run given --step steps that fixed time each frame, whatever the frame took to draw: the
// run ends after exactly seconds / step frames, at that game time.
TEST_F(WindowRunnerTest, AGivenStepMakesEveryWindowFrameThatLong) {
  const std::filesystem::path folder = FreshFolder("window-step");
  app::Options options =
      app::ParseCommandLine({"--scene", std::string(PIGFARM_TEST_DATA_DIR) + "/golden/WindowFixture.json", "--width",
                             "320", "--height", "180", "--step", "0.25", "--seconds", "2", "--events",
                             (folder / "events.jsonl").string(), "--data-dir", (folder / "data").string()});
  ASSERT_EQ(app::Application().Run(options), 0);
  std::ifstream events(folder / "events.jsonl");
  std::string line, last;
  while (std::getline(events, line)) last = line;
  EXPECT_EQ(last, R"({"t":2.0,"frame":8,"type":"quit","reason":"time up"})");
}

// The quality of a window run: --quality for the run, else the saved setting, else the renderer's
// default (llvmpipe here: low). Every level draws the fixture without a GL error, and the level
// chosen is logged once (in the run's log: it tells of the machine, so the event stream leaves it out).
TEST_F(WindowRunnerTest, TheQualityComesFromTheCommandLineTheSettingOrTheRenderer) {
  struct Case {
    std::vector<std::string> arguments;
    std::optional<std::string> saved;
    std::string logged;
  };
  const Case cases[] = {
      {{}, std::nullopt, "quality: low (default for llvmpipe"},
      {{}, "medium", "quality: medium (setting Quality)"},
      {{"--quality", "high"}, "medium", "quality: high (--quality)"},
      {{"--quality", "low"}, "high", "quality: low (--quality)"},
      {{}, "ultra", "quality: low (default for llvmpipe"},
  };
  for (const Case& c : cases) {
    const std::filesystem::path folder = FreshFolder("window-quality");
    if (c.saved) {
      host::Logger log;
      host::SettingsStore store(folder / "data", log);
      store.SetString("Quality", *c.saved);
      ASSERT_TRUE(store.Save());
    }
    std::vector<std::string> arguments = {
        "--scene",      std::string(PIGFARM_TEST_DATA_DIR) + "/golden/WindowFixture.json",
        "--width",      "320",
        "--height",     "180",
        "--screenshot", (folder / "shot.png").string(),
        "--data-dir",   (folder / "data").string(),
        "--events",     (folder / "events.jsonl").string()};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    ASSERT_EQ(app::Application().Run(app::ParseCommandLine(arguments)), 0);
    EXPECT_TRUE(std::filesystem::exists(folder / "shot.png"));
    std::ifstream runLog(folder / "data" / "last-run.log");
    std::string line, logged;
    int qualityLines = 0;
    bool glError = false, warnedOfTheSetting = false;
    while (std::getline(runLog, line)) {
      if (line.find("quality: ") != std::string::npos) {
        ++qualityLines;
        logged = line;
      }
      glError = glError || line.find("OpenGL error") != std::string::npos;
      // The settings check puts the bad value back to the game's own choice, naming the key.
      warnedOfTheSetting = warnedOfTheSetting || line.find("setting Quality is \"ultra\"") != std::string::npos;
    }
    EXPECT_EQ(qualityLines, 1) << c.logged;
    EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
    EXPECT_FALSE(glError);
    EXPECT_EQ(warnedOfTheSetting, c.saved == "ultra");
  }
}

// The runner driven directly, with SDL events pushed as the system would send them.
struct Recorder {
  int lost = 0;
  int gained = 0;
  void OnLost() { ++lost; }
  void OnGained() { ++gained; }
};

TEST_F(WindowRunnerTest, FocusLossReachesTheGameAndFreesThePointer) {
  host::Logger log;
  host::InputDevices devices;
  host::UiSystem ui;
  host::RenderScene scene;
  host::RenderSettings settings;
  host::AppFocus focus;
  host::CursorState cursor;
  host::Engine engine(log);
  devices.Attach(engine);
  focus.Attach(engine);
  cursor.Attach(engine);
  Recorder recorder;
  focus.focusLost.Add(&recorder, &Recorder::OnLost);
  focus.focusGained.Add(&recorder, &Recorder::OnGained);
  cursor.Capture();

  const std::filesystem::path folder = FreshFolder("window-focus");
  app::Options options = app::ParseCommandLine({"--frames", "3", "--width", "320", "--height", "180"});
  app::WindowRunner runner(options);
  runner.Open(log, PIGFARM_SOURCE_CONTENT_DIR, PIGFARM_GENERATED_CONTENT_DIR);
  app::GameWiring wiring{
      log, engine, devices, ui, scene, settings, focus, cursor, folder / "screenshots", [] { return false; }};
  runner.Prepare(wiring);
  // Let the display's own events about the new window (focus gained) arrive and go first.
  for (int i = 0; i < 10; ++i) {
    SDL_PumpEvents();
    SDL_Delay(10);
  }
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  EXPECT_EQ(devices.ViewSize(), glm::vec2(320, 180));

  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&event);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_F12;
  SDL_PushEvent(&key);
  EXPECT_EQ(runner.Run(wiring), 0);

  EXPECT_EQ(recorder.lost, 1);
  EXPECT_FALSE(focus.HasFocus());
  EXPECT_FALSE(runner.PointerCaptured());
  EXPECT_EQ(engine.Time().FrameCount(), 3u);
  // F12 saved a screenshot into the screenshots folder.
  ASSERT_TRUE(std::filesystem::exists(folder / "screenshots"));
  EXPECT_FALSE(std::filesystem::is_empty(folder / "screenshots"));
  focus.focusLost.Remove(&recorder, &Recorder::OnLost);
  focus.focusGained.Remove(&recorder, &Recorder::OnGained);
}

TEST(AppFocus, RaisesOnlyWhenTheStateChanges) {
  host::AppFocus focus;
  Recorder recorder;
  focus.focusLost.Add(&recorder, &Recorder::OnLost);
  focus.focusGained.Add(&recorder, &Recorder::OnGained);
  const struct {
    bool focused;
    int lost, gained;
  } steps[] = {{true, 0, 0}, {false, 1, 0}, {false, 1, 0}, {true, 1, 1}, {true, 1, 1}, {false, 2, 1}};
  for (const auto& step : steps) {
    focus.SetFocused(step.focused);
    EXPECT_EQ(focus.HasFocus(), step.focused);
    EXPECT_EQ(recorder.lost, step.lost);
    EXPECT_EQ(recorder.gained, step.gained);
  }
}

}  // namespace
