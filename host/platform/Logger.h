#pragma once

#include <cstddef>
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

// One captured log line.
struct LogLine {
  LogLevel level = LogLevel::Plain;
  std::string text;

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

  // The process-wide log, used where no other logger is handed in. Lives until the process ends.
  static Logger& Global();

  // Writes one line at `level`.
  void Log(LogLevel level, std::string_view text);
  void Info(std::string_view text) { Log(LogLevel::Plain, text); }
  void Warning(std::string_view text) { Log(LogLevel::Warning, text); }
  void Error(std::string_view text) { Log(LogLevel::Error, text); }
  // A plain line about wall-clock measurements (build times and the like): logged and captured, but
  // kept out of the event stream, which must be the same on every run.
  void Measurement(std::string_view text);

  // Also writes lines to `events` (null detaches). The stream must outlive the attachment.
  void AttachEvents(EventStream* events);
  // Turns the standard error copy on or off (on by default).
  void SetEcho(bool echo);

  // Keeps a copy of every line in memory (off by default). Turning it off drops the copies.
  void SetCapture(bool capture);
  // Lines captured so far, oldest first.
  std::vector<LogLine> Captured() const;
  void ClearCaptured();

 private:
  void Write(LogLevel level, std::string_view text, bool toEvents);
  mutable std::mutex mutex_;
  EventStream* events_ = nullptr;
  bool echo_ = true;
  bool capture_ = false;
  std::vector<LogLine> captured_;
};

}  // namespace host
