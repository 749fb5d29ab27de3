/*
 * Checks the JSON lines that EventStream writes, one object per event. SetClock sets the time and
 * frame that are stamped on the events after it, and Emit puts that stamp and the type ahead of
 * the caller's fields. Events go to a file, to standard output or to an in-memory capture, and the
 * capture needs no open destination.
 */
#include "host/platform/EventStream.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/TempDir.h"

namespace host {
namespace {

using testing_support::ReadFile;
using testing_support::TempDir;

TEST(PlatformEvents, WritesOneFlushedLinePerEventInKeyOrder) {
  TempDir dir;
  const auto path = dir / "events.jsonl";
  EventStream events;
  events.Open(path.string());

  events.SetClock(0.0, 0);
  events.Emit("scene", {{"name", "Game"}});
  events.SetClock(1.5, 90);
  // An ordered object keeps the order of insertion, so zeta must come out before alpha; a sorting
  // JSON type would swap them.
  nlohmann::ordered_json fields;
  fields["zeta"] = 1;
  fields["alpha"] = nullptr;
  events.Emit("custom", fields);
  // No new SetClock comes before this event, so it repeats the stamp 1.5 and 90.
  events.Emit("quit");

  // Read while the stream is still open: every line is already on disk.
  EXPECT_EQ(ReadFile(path),
            "{\"t\":0.0,\"frame\":0,\"type\":\"scene\",\"name\":\"Game\"}\n"
            "{\"t\":1.5,\"frame\":90,\"type\":\"custom\",\"zeta\":1,\"alpha\":null}\n"
            "{\"t\":1.5,\"frame\":90,\"type\":\"quit\"}\n");
}

TEST(PlatformEvents, DashWritesToStandardOutput) {
  EventStream events;
  ::testing::internal::CaptureStdout();
  events.Open("-");
  events.SetClock(2.0, 120);
  events.Emit("log", {{"level", "info"}, {"text", "hi"}});
  events.Close();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "{\"t\":2.0,\"frame\":120,\"type\":\"log\",\"level\":\"info\",\"text\":\"hi\"}\n");
}

TEST(PlatformEvents, OpenFailureNamesThePath) {
  TempDir dir;
  // The parent folder does not exist, so the file cannot be created.
  const std::string path = (dir / "no-such-folder" / "events.jsonl").string();
  EventStream events;
  try {
    events.Open(path);
    FAIL() << "expected an exception";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
  }
  EXPECT_FALSE(events.IsOpen());
}

TEST(PlatformEvents, RejectsFieldsThatAreNotAnObjectOrReuseStampNames) {
  EventStream events;
  // Capture is on so that a rejected event that was stored anyway would show up in the final
  // check.
  events.SetCapture(true);
  const nlohmann::ordered_json bad[] = {
      nlohmann::ordered_json(3),
      nlohmann::ordered_json::array({1, 2}),
      nlohmann::ordered_json{{"t", 1}},
      nlohmann::ordered_json{{"frame", 1}},
      nlohmann::ordered_json{{"type", "x"}},
  };
  for (const auto& fields : bad) {
    EXPECT_THROW(events.Emit("x", fields), std::invalid_argument) << fields.dump();
  }
  EXPECT_TRUE(events.Captured().empty());
}

TEST(PlatformEvents, CapturesWithoutDestinationAndReplacesBadUtf8InOutput) {
  TempDir dir;
  EventStream events;
  events.SetCapture(true);
  events.SetClock(0.25, 15);
  events.Emit("message", {{"text", "hello"}});
  ASSERT_EQ(events.Captured().size(), 1u);
  EXPECT_EQ(events.Captured()[0].dump(), R"({"t":0.25,"frame":15,"type":"message","text":"hello"})");

  // The first event was emitted before this call, so the file must hold only the second one. The
  // clock set earlier still applies.
  events.Open((dir / "e.jsonl").string());
  // The byte 0xFF can never occur in UTF-8. It must come out as the replacement character U+FFFD,
  // the three bytes EF BF BD, and not make Emit throw.
  events.Emit("message", {{"text", std::string("bad \xff byte")}});
  EXPECT_EQ(ReadFile(dir / "e.jsonl"),
            "{\"t\":0.25,\"frame\":15,\"type\":\"message\",\"text\":\"bad \xEF\xBF\xBD byte\"}\n");

  // Turning capture off also drops the events captured so far.
  events.SetCapture(false);
  EXPECT_TRUE(events.Captured().empty());
}

}  // namespace
}  // namespace host
