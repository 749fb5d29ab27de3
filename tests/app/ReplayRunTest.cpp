// Replays of whole runs of the game: a recorded session plays back to the same event stream byte for
// byte (headless, and a window session under Xvfb played back headless), a replay of other content or
// one that leaves the recorded path is refused or reported with its frame, and a crash leaves a report
// with a named backtrace and a replay.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <set>

#include "app/ReplayFormat.h"
#include "app/ReplayWriter.h"
#include "support/TempDir.h"
#include "host/platform/WindowDisplay.h"

namespace {

using ::testing::HasSubstr;

struct Finished {
  int code = 0;  // exit code, or 128 + signal
  std::string output;
};

// Runs the game with `arguments` (and `environment` assignments first), its output and errors together.
Finished Game(const std::vector<std::string>& arguments, const std::string& environment = "") {
  std::string command = "ASAN_OPTIONS=detect_leaks=0 " + environment + " '" + std::string(PIGFARM_EXECUTABLE) + "'";
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  command += " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, "cannot start " + command};
  Finished run;
  std::array<char, 4096> buffer{};
  while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
  return run;
}

// Keys, the mouse, the wheel, a touch, the gamepad and the joystick, in the main menu (the stick stays
// short of half way, so the menu's selection does not move with it).
const char* kScript =
    "at 0.2 key tap w\n"
    "at 0.3 mouse move 640 360\n"
    "at 0.4 mouse move 700 300\n"
    "at 0.5 mouse scroll 0 1\n"
    "at 0.6 touch 1 down 400 300\n"
    "at 0.7 touch 1 move 420 310\n"
    "at 0.8 touch 1 up\n"
    "at 0.9 gamepad axis leftStickX 0.4\n"
    "at 1.0 gamepad tap buttonSouth\n"
    "at 1.1 joystick stick 0 1\n"
    "at 1.2 mouse tap left\n";

TEST(ReplayRun, AHeadlessSessionPlaysBackToTheSameStream) {
  testing_support::TempDir dir;
  testing_support::WriteFile(dir / "input.script", kScript);
  const Finished recorded = Game({"--headless", "--seconds", "2", "--step", "0.0225", "--seed", "11", "--script",
                                  (dir / "input.script").string(), "--record", (dir / "s.replay").string(), "--events",
                                  (dir / "recorded.jsonl").string(), "--data-dir", (dir / "data").string()});
  ASSERT_EQ(recorded.code, 0) << recorded.output;
  const Finished played = Game({"--replay", (dir / "s.replay").string(), "--events", (dir / "played.jsonl").string()});
  EXPECT_EQ(played.code, 0) << played.output;
  EXPECT_THAT(played.output, HasSubstr("the event stream is the recorded session's"));
  const std::string stream = testing_support::ReadFile(dir / "recorded.jsonl");
  EXPECT_THAT(stream, HasSubstr("\"device\":\"touch\""));
  EXPECT_THAT(stream, HasSubstr("\"device\":\"gamepad\""));
  EXPECT_EQ(testing_support::ReadFile(dir / "played.jsonl"), stream);
  const app::replay::ReplayFile replay = app::replay::ReplayFile::Read(dir / "s.replay");
  EXPECT_EQ(replay.header["seed"], 11);
  // The last click lands on the menu's Quit button: the recorded game quit itself, and so does the playback.
  EXPECT_THAT(stream, HasSubstr("\"type\":\"quit\",\"reason\":\"requested\""));
  EXPECT_LT(replay.frames.size(), 89u);
}

TEST(ReplayRun, AWindowSessionPlaysBackHeadlessToTheSameStream) {
  if (!host::WindowDisplay::XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
  host::WindowDisplay display(1280, 720);
  ASSERT_TRUE(display.Started()) << display.Problem();
  testing_support::TempDir dir;
  testing_support::WriteFile(dir / "input.script", kScript);
  // No --record: a window session keeps its replay in the state folder (here DIR/replays).
  const Finished recorded = Game({"--seconds", "2.5", "--width", "640", "--height", "360", "--no-vsync", "--script",
                                  (dir / "input.script").string(), "--events", (dir / "recorded.jsonl").string(),
                                  "--data-dir", (dir / "data").string()},
                                 "SDL_VIDEODRIVER=x11");
  ASSERT_EQ(recorded.code, 0) << recorded.output;
  std::vector<std::filesystem::path> kept;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "data" / "replays")) kept.push_back(entry.path());
  ASSERT_EQ(kept.size(), 1u);
  const app::replay::ReplayFile replay = app::replay::ReplayFile::Read(kept[0]);
  EXPECT_EQ(replay.header["mode"], "window");
  EXPECT_EQ(replay.header["view"]["width"], 640);
  std::set<float> lengths;
  for (const app::replay::Frame& frame : replay.frames) lengths.insert(frame.unscaledDelta);
  EXPECT_GT(lengths.size(), 3u) << "a window's frames are measured, so their lengths vary";

  const Finished played = Game({"--replay", kept[0].string(), "--events", (dir / "played.jsonl").string()});
  EXPECT_EQ(played.code, 0) << played.output;
  const std::string stream = testing_support::ReadFile(dir / "recorded.jsonl");
  EXPECT_THAT(stream, HasSubstr("\"device\":\"touch\""));
  EXPECT_EQ(testing_support::ReadFile(dir / "played.jsonl"), stream);

  // A picture of a moment of it, played back in a window.
  const Finished pictured =
      Game({"--replay", kept[0].string(), "--screenshot-at", "1", "--screenshot", (dir / "moment.png").string()},
           "SDL_VIDEODRIVER=x11");
  EXPECT_EQ(pictured.code, 0) << pictured.output;
  EXPECT_GT(std::filesystem::file_size(dir / "moment.png"), 1000u);
}

TEST(ReplayRun, ALongPlaybackReportsItsProgress) {
  testing_support::TempDir dir;
  ASSERT_EQ(Game({"--headless", "--frames", "1500", "--step", "0.05", "--record", (dir / "long.replay").string(),
                  "--data-dir", (dir / "data").string()})
                .code,
            0);
  const Finished played = Game({"--replay", (dir / "long.replay").string()});
  EXPECT_EQ(played.code, 0) << played.output;
  for (const char* percent : {"pigfarm: replay 10%\n", "pigfarm: replay 50%\n", "pigfarm: replay 100%\n"})
    EXPECT_THAT(played.output, HasSubstr(percent));
  EXPECT_THAT(played.output, HasSubstr("played 1500 frames: the event stream is the recorded session's"));
}

TEST(ReplayRun, AReplayOfOtherContentIsRefused) {
  testing_support::TempDir dir;
  std::filesystem::copy(PIGFARM_SOURCE_CONTENT_DIR, dir / "content", std::filesystem::copy_options::recursive);
  ASSERT_EQ(Game({"--headless", "--frames", "10", "--content", (dir / "content").string(), "--record",
                  (dir / "s.replay").string(), "--data-dir", (dir / "data").string()})
                .code,
            0);
  testing_support::WriteFile(dir / "content" / "scenes" / "MainMenu.json",
                             testing_support::ReadFile(dir / "content" / "scenes" / "MainMenu.json") + "\n");
  const Finished played = Game({"--replay", (dir / "s.replay").string(), "--content", (dir / "content").string()});
  EXPECT_EQ(played.code, 1);
  EXPECT_THAT(played.output, HasSubstr("s.replay was recorded with other content"));
  EXPECT_THAT(played.output, HasSubstr("a replay plays back only on the content it was made with"));
}

TEST(ReplayRun, APlaybackThatLeavesTheRecordedPathNamesTheFrame) {
  testing_support::TempDir dir;
  ASSERT_EQ(Game({"--headless", "--frames", "60", "--record", (dir / "s.replay").string(), "--data-dir",
                  (dir / "data").string()})
                .code,
            0);
  // The same frames with one touch more at frame 30: the game now sees a touch the recording did not.
  app::replay::ReplayFile replay = app::replay::ReplayFile::Read(dir / "s.replay");
  replay.frames[29].inputs.push_back({.kind = host::DeviceInput::Kind::TouchDown, .id = 1, .a = {50.0f, 50.0f}});
  {
    app::ReplayWriter writer(dir / "changed.replay", replay.header);
    for (const app::replay::Frame& frame : replay.frames) writer.AddFrame(frame, 0);
    writer.Finish("", replay.end.digest);
  }
  const Finished played = Game({"--replay", (dir / "changed.replay").string()});
  EXPECT_EQ(played.code, 1) << played.output;
  EXPECT_THAT(played.output, HasSubstr("the playback left the recorded path at frame 30 (game time 0.500 s)"));
}

TEST(ReplayRun, ACrashLeavesAReportWithANamedBacktraceAndAReplay) {
  struct Case {
    std::string fault;
    std::string cause;
  };
  const Case cases[] = {{"segv@15", "signal: 11 SIGSEGV"},
                        {"exception@15", "uncaught exception std::logic_error: the test fault"}};
  for (const Case& c : cases) {
    testing_support::TempDir dir;
    const std::string data = (dir / "data").string();
    const Finished crashed =
        Game({"--headless", "--seconds", "5", "--record", (dir / "s.replay").string(), "--data-dir", data},
             "PIGFARM_TEST_FAULT=" + c.fault);
    EXPECT_GE(crashed.code, 128) << crashed.output;
    EXPECT_THAT(crashed.output, HasSubstr("pigfarm: the game crashed"));
    EXPECT_THAT(crashed.output, HasSubstr("Nothing was sent anywhere"));
    std::filesystem::path report;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "data"))
      if (entry.path().extension() == ".txt" && entry.path().filename().string().starts_with("crash-"))
        report = entry.path();
    ASSERT_FALSE(report.empty()) << crashed.output;
    EXPECT_THAT(crashed.output, HasSubstr("report: " + report.string()));
    const std::string text = testing_support::ReadFile(report);
    EXPECT_THAT(text, HasSubstr("version: " PIGFARM_VERSION));
    EXPECT_THAT(text, HasSubstr(c.cause));
    EXPECT_THAT(text, HasSubstr("app::CrashReport::Strike"));
    EXPECT_THAT(text, HasSubstr("host::Engine::RunPhase"));  // Step itself may be inlined (release)

    // The replay was finished by the crash and plays back to it.
    const Finished played = Game({"--replay", (dir / "s.replay").string()});
    EXPECT_EQ(played.code, 0) << played.output;
    EXPECT_THAT(played.output,
                HasSubstr("played 14 frames, the same path as the recorded session up to where it crashed"));

    // The next start says so, once.
    const Finished next = Game({"--headless", "--frames", "1", "--data-dir", data});
    EXPECT_THAT(next.output, HasSubstr("the last run crashed; its report is " + report.string()));
    const Finished after = Game({"--headless", "--frames", "1", "--data-dir", data});
    EXPECT_THAT(after.output, ::testing::Not(HasSubstr("the last run crashed")));
  }
}

}  // namespace
