// A screenshot run that ends before its screenshot time writes nothing and fails with the reason.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "host/platform/Logger.h"
#include "support/TempDir.h"
#include "host/platform/WindowDisplay.h"

namespace {

// The application runs inside the test process, so its exit code, its folder and its captured log
// can all be checked afterwards.
TEST(ScreenshotRun, EndingBeforeTheScreenshotTimeFails) {
  if (!host::WindowDisplay::XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
  host::WindowDisplay display(1280, 720);
  ASSERT_TRUE(display.Started()) << display.Problem();
  testing_support::TempDir folder;
  // The run lasts 0.25 s and the picture is due at 2 s, so time is up 1.75 s too early.
  const app::Options options = app::ParseCommandLine(
      {"--scene", std::string(PIGFARM_TEST_DATA_DIR) + "/golden/WindowFixture.json", "--width", "320", "--height",
       "180", "--seconds", "0.25", "--screenshot", (folder / "shot.png").string(), "--screenshot-at", "2", "--data-dir",
       (folder / "data").string()});
  app::Application application;
  // Capture goes on before Run, because the check below reads the run's lines back from this same
  // logger.
  application.Log().SetCapture(true);
  EXPECT_EQ(application.Run(options), 1);
  EXPECT_FALSE(std::filesystem::exists(folder / "shot.png"));
  // One error line must hold both fragments; once it is found, later lines cannot clear the flag.
  bool said = false;
  for (const host::LogLine& line : application.Log().Captured())
    said = said ||
           (line.level == host::LogLevel::Error && line.text.find("no screenshot written to") != std::string::npos &&
            line.text.find("before --screenshot-at 2 s") != std::string::npos);
  EXPECT_TRUE(said);
}

}  // namespace
