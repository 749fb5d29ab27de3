/*
 * Checks how Logger hands one line to its three outputs: standard error, its own capture and an
 * attached EventStream. The echo can be switched off or filtered without affecting the other two.
 * Text from outside is cut and escaped before it is stored, and line breaks are indented only in
 * the echo. The last test logs from several threads at once and expects whole lines.
 */
#include "host/platform/Logger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <thread>
#include <vector>

#include "host/platform/EventStream.h"
#include "support/TempDir.h"

namespace host {
namespace {

using ::testing::MatchesRegex;

TEST(PlatformLog, WritesTimeStampedLinesToStandardError) {
  struct Case {
    LogLevel level;
    const char* tag;
  };
  for (const Case& c :
       {Case{LogLevel::Plain, "info"}, Case{LogLevel::Warning, "warning"}, Case{LogLevel::Error, "error"}}) {
    Logger log;
    ::testing::internal::CaptureStderr();
    log.Log(c.level, "the pigs are watching");
    const std::string line = ::testing::internal::GetCapturedStderr();
    // MatchesRegex has to match the whole text, so anything extra before the date or after the
    // line break fails.
    EXPECT_THAT(line, MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3} \\[" +
                                   std::string(c.tag) + "\\] the pigs are watching\n"));
  }
}

TEST(PlatformLog, TheDiagnosticsFilterShowsOnlyProblemsButEveryLineReachesTheStream) {
  Logger log;
  EventStream events;
  events.SetCapture(true);
  log.AttachEvents(&events);
  log.SetCapture(true);
  // Run once under each filter, so the stream ends with eight events, and index 1 is the note of
  // the first run.
  auto write = [&log] {
    log.Info("loaded the farm");
    log.Note("初始化操作界面");
    log.Warning("a clip is missing");
    log.Error("a file is broken");
  };
  log.SetEchoFilter(EchoFilter::Diagnostics);
  ::testing::internal::CaptureStderr();
  write();
  const std::string quiet = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(quiet, ::testing::HasSubstr("[warning] a clip is missing"));
  EXPECT_THAT(quiet, ::testing::HasSubstr("[error] a file is broken"));
  // A note has level error but is not a problem to report, so the filter must hide it even though
  // it shows real errors.
  EXPECT_THAT(quiet, ::testing::Not(::testing::HasSubstr("初始化操作界面")));
  EXPECT_THAT(quiet, ::testing::Not(::testing::HasSubstr("loaded the farm")));
  log.SetEchoFilter(EchoFilter::All);
  ::testing::internal::CaptureStderr();
  write();
  EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr("[error] 初始化操作界面"));
  // The note keeps its level everywhere else.
  ASSERT_EQ(events.Captured().size(), 8u);
  EXPECT_EQ(events.Captured()[1]["level"], "error");
  EXPECT_EQ(events.Captured()[1]["text"], "初始化操作界面");
  // The third field is what tells a note from a real error of the same level.
  EXPECT_EQ(log.Captured()[1], (LogLine{LogLevel::Error, "初始化操作界面", true}));
  // The stream is declared after the logger and so is destroyed first; detaching leaves the logger
  // no pointer to it.
  log.AttachEvents(nullptr);
}

TEST(PlatformLog, QuotedInputCanNeitherFloodNorForgeTheLog) {
  Logger log;
  log.SetCapture(true);
  ::testing::internal::CaptureStderr();
  // The message has 14 + 2,000,000 + 12 = 2,000,026 bytes. With 1,998,026 reported as cut, 2000
  // are kept.
  log.Error("control path '" + std::string(2'000'000, 'x') + "' is unknown");
  // Control characters and bytes that are not valid UTF-8 must turn into visible \x text, so that
  // the escape sequence cannot change a terminal's colours.
  log.Warning(std::string("binary \x01\x1b[31m\xff\xfe end"));
  log.Info("first\n2026-12-23 03:50:38.123 [error] forged");
  const std::string echoed = ::testing::internal::GetCapturedStderr();
  const std::vector<LogLine> lines = log.Captured();
  ASSERT_EQ(lines.size(), 3u);
  // The extra 100 bytes leave room for the note about the cut.
  EXPECT_LT(lines[0].text.size(), kMaxLogLineBytes + 100);
  EXPECT_THAT(lines[0].text, ::testing::EndsWith("... (1998026 more bytes cut)"));
  EXPECT_EQ(lines[1].text, "binary \\x01\\x1b[31m\\xff\\xfe end");
  EXPECT_EQ(lines[2].text, "first\n2026-12-23 03:50:38.123 [error] forged");  // kept whole in the stream
  EXPECT_LT(echoed.size(), 3 * kMaxLogLineBytes);
  // On standard error the continuation is indented: it cannot pass for a line of its own.
  EXPECT_THAT(echoed, ::testing::HasSubstr("first\n    2026-12-23 03:50:38.123 [error] forged\n"));
}

TEST(PlatformLog, CapturesAndSendsLinesToTheEventStream) {
  Logger log;
  EventStream events;
  events.SetCapture(true);
  // The stamp comes from the stream's clock; the logger passes only level and text.
  events.SetClock(3.0, 180);
  log.AttachEvents(&events);
  log.SetCapture(true);
  log.SetEcho(false);

  ::testing::internal::CaptureStderr();
  log.Info("初始化操作界面");
  log.Warning("careful");
  log.Error("broken");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

  EXPECT_EQ(log.Captured(),
            (std::vector<LogLine>{
                {LogLevel::Plain, "初始化操作界面"}, {LogLevel::Warning, "careful"}, {LogLevel::Error, "broken"}}));
  ASSERT_EQ(events.Captured().size(), 3u);
  EXPECT_EQ(events.Captured()[0].dump(),
            R"({"t":3.0,"frame":180,"type":"log","level":"info","text":"初始化操作界面"})");
  EXPECT_EQ(events.Captured()[2].dump(), R"({"t":3.0,"frame":180,"type":"log","level":"error","text":"broken"})");

  // Empties the logger's capture only. The stream keeps its own, which is why it still holds three
  // events at the end.
  log.ClearCaptured();
  log.AttachEvents(nullptr);
  log.Info("after");
  EXPECT_EQ(log.Captured(), (std::vector<LogLine>{{LogLevel::Plain, "after"}}));
  EXPECT_EQ(events.Captured().size(), 3u);
}

TEST(PlatformLog, LinesFromManyThreadsStayWhole) {
  testing_support::TempDir dir;
  Logger log;
  EventStream events;
  events.Open((dir / "events.jsonl").string());
  log.AttachEvents(&events);
  log.SetEcho(false);
  log.SetCapture(true);

  constexpr int kThreads = 4;
  constexpr int kLines = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The number t is captured by value because the loop changes it while the threads run.
    threads.emplace_back([&log, t] {
      for (int i = 0; i < kLines; ++i) log.Warning("thread " + std::to_string(t) + " line " + std::to_string(i));
    });
  }
  // All threads must be done before the stream is closed and the lines are counted.
  for (auto& thread : threads) thread.join();
  events.Close();

  EXPECT_EQ(log.Captured().size(), static_cast<size_t>(kThreads * kLines));
  std::istringstream lines(testing_support::ReadFile(dir / "events.jsonl"));
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    // Two lines mixed together in the file would make the parser throw or the pattern below fail.
    const auto event = nlohmann::json::parse(line);
    EXPECT_EQ(event["type"], "log");
    // A single digit for the thread is enough as long as kThreads is at most 10.
    EXPECT_THAT(event["text"].get<std::string>(), MatchesRegex("thread [0-9] line [0-9]+"));
  }
  // Four threads with 200 lines each must give 800 lines, so none was lost or split.
  EXPECT_EQ(count, kThreads * kLines);
}

}  // namespace
}  // namespace host
