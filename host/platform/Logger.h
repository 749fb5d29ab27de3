#pragma once

#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class EventStream;

// The longest text of one log line, in bytes.
inline constexpr std::size_t kMaxLogLineBytes = 2000;

// Severity of a log line. Plain lines are written as "info".
enum class LogLevel { Plain, Warning, Error };

// The name a level carries in output: "info", "warning" or "error".
std::string_view LogLevelName(LogLevel level);

// Which lines reach standard error.
enum class EchoFilter {
  All,          // every line
  Diagnostics,  // warnings and errors, except progress notes
};

// One captured log line.
struct LogLine {
  LogLevel level = LogLevel::Plain;
  std::string text;
  bool note = false;  // a progress note (see Logger::Note)

  bool operator==(const LogLine&) const = default;
};

// The engine log. Each line goes to standard error with a wall-clock time stamp
// ("2026-12-23 03:50:38.123 [warning] text") and, when a stream is attached, to the event stream as a
// "log" event {"level", "text"} (no wall-clock time there, so the stream stays reproducible).
// A text longer than kMaxLogLineBytes is cut (saying how much was cut), control characters other than
// line feeds and tabs and bytes that are not UTF-8 are written as \xNN, and continuation lines are
// indented on standard error, so quoted input can neither flood nor forge the log.
// Tests can capture lines and silence standard error. Thread-safe.
class Logger {
 public:
  Logger() = default;
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  // Writes one line at `level`.
  void Log(LogLevel level, std::string_view text);
  void Info(std::string_view text) { Log(LogLevel::Plain, text); }
  void Warning(std::string_view text) { Log(LogLevel::Warning, text); }
  void Error(std::string_view text) { Log(LogLevel::Error, text); }
  // An error-level line that is a progress note of the game, not a fault: it reaches the event stream
  // and captures at error level, and standard error only with EchoFilter::All.
  void Note(std::string_view text);
  // A plain line about wall-clock measurements (build times and the like): logged and captured, but
  // kept out of the event stream, which must be the same on every run.
  void Measurement(std::string_view text);

  // Also writes lines to `events` (null detaches). The stream must outlive the attachment.
  void AttachEvents(EventStream* events);
  // Also writes each line, as on standard error, to `file` and flushes it (null detaches). The file
  // stays open and owned by the caller for as long as it is attached (see LogFile).
  void AttachFile(std::FILE* file);
  // Turns the standard error copy on or off (on by default).
  void SetEcho(bool echo);
  // Chooses which lines the standard error copy shows (all by default).
  void SetEchoFilter(EchoFilter filter);

  // Keeps a copy of every line in memory (off by default). Turning it off drops the copies.
  void SetCapture(bool capture);
  // Lines captured so far, oldest first.
  std::vector<LogLine> Captured() const;
  void ClearCaptured();

 private:
  void Write(LogLevel level, std::string_view text, bool toEvents, bool note = false);
  mutable std::mutex mutex_;
  EventStream* events_ = nullptr;
  std::FILE* file_ = nullptr;
  bool echo_ = true;
  EchoFilter echoFilter_ = EchoFilter::All;
  bool capture_ = false;
  std::vector<LogLine> captured_;
};

}  // namespace host
