/*
 * Every logging call ends in Write, which cleans the text once and hands it to whichever outputs
 * are on: standard error, a file, the event stream and the in-memory capture. One mutex guards the
 * settings and the outputs, so lines from several threads do not mix and an output cannot be
 * detached in the middle of a line.
 */
#include "host/platform/Logger.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "host/platform/EventStream.h"
#include "host/platform/TextExcerpt.h"

namespace host {

namespace {

// "2026-12-23 03:50:38.123" in local time.
std::string WallClockStamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char buffer[40];
  const size_t length = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
  // strftime returns the length without the NUL, so the milliseconds overwrite the terminator and
  // continue the same string.
  std::snprintf(buffer + length, sizeof buffer - length, ".%03d", static_cast<int>(millis));
  return buffer;
}

// A message as logged: at most kMaxLogLineBytes of the text, with control characters other than line
// feeds and tabs, and bytes that are not UTF-8, escaped.
std::string SafeText(std::string_view text) {
  // The limit applies to the raw bytes, before escaping makes them longer. A text of 2500 bytes
  // ends in "(500 more bytes cut)".
  if (text.size() <= kMaxLogLineBytes) return EscapeBytes(text, true);
  return Excerpt(text, kMaxLogLineBytes, true) + " (" + std::to_string(text.size() - kMaxLogLineBytes) +
         " more bytes cut)";
}

// The standard error copy indents the continuation lines of a message, so that no message can pass
// for another line of the log.
std::string Indented(const std::string& text) {
  std::string out;
  for (const char c : text) {
    out += c;
    if (c == '\n') out += "    ";
  }
  return out;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Plain: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Logger::Log(LogLevel level, std::string_view text) { Write(level, text, true); }

void Logger::Measurement(std::string_view text) { Write(LogLevel::Plain, text, false); }

void Logger::Note(std::string_view text) { Write(LogLevel::Error, text, true, true); }

// The lock is held through all the outputs, and std::mutex is not recursive, so nothing reached
// from here, EventStream::Emit included, may log to this same logger.
void Logger::Write(LogLevel level, std::string_view raw, bool toEvents, bool note) {
  std::lock_guard lock(mutex_);
  if (!echo_ && !file_ && !(events_ && toEvents) && !capture_) return;  // nobody listens
  const std::string text = SafeText(raw);
  // The filter concerns standard error alone. With Diagnostics, a note stays off it in spite of
  // its error level, while the file, the events and the capture still get it.
  const bool shown = echoFilter_ == EchoFilter::All || (level != LogLevel::Plain && !note);
  if ((echo_ && shown) || file_) {
    std::string line = WallClockStamp();
    line += " [";
    line += LogLevelName(level);
    line += "] ";
    line += Indented(text);
    line += '\n';
    if (echo_ && shown) std::fwrite(line.data(), 1, line.size(), stderr);
    if (file_) {
      std::fwrite(line.data(), 1, line.size(), file_);
      // Flushing after each line keeps the log complete up to the last message if the program then
      // crashes.
      std::fflush(file_);
    }
  }
  if (events_ && toEvents) {
    nlohmann::ordered_json fields;
    // ordered_json keeps the fields in the order they are added, so "level" comes before "text" in
    // the output.
    fields["level"] = LogLevelName(level);
    fields["text"] = text;
    events_->Emit("log", fields);
  }
  // The capture holds the escaped text, without the time stamp or the indentation.
  if (capture_) captured_.push_back(LogLine{level, text, note});
}

void Logger::AttachEvents(EventStream* events) {
  std::lock_guard lock(mutex_);
  events_ = events;
}

void Logger::AttachFile(std::FILE* file) {
  std::lock_guard lock(mutex_);
  file_ = file;
}

void Logger::SetEcho(bool echo) {
  std::lock_guard lock(mutex_);
  echo_ = echo;
}

void Logger::SetEchoFilter(EchoFilter filter) {
  std::lock_guard lock(mutex_);
  echoFilter_ = filter;
}

void Logger::SetCapture(bool capture) {
  std::lock_guard lock(mutex_);
  capture_ = capture;
  if (!capture) captured_.clear();
}

std::vector<LogLine> Logger::Captured() const {
  std::lock_guard lock(mutex_);
  return captured_;
}

void Logger::ClearCaptured() {
  std::lock_guard lock(mutex_);
  captured_.clear();
}

}  // namespace host
