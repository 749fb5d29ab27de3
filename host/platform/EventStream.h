#pragma once

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/platform/Fnv1a.h"

namespace host {

// The observable event stream: one JSON object per line,
//   {"t": game seconds, "frame": n, "type": "...", ...fields}
// written in the order events are emitted. Only game time and frame numbers go in, so a run with the
// same seed and input writes the same bytes. Without a destination (and without capture) Emit does
// nothing. Thread-safe.
class EventStream {
 public:
  EventStream() = default;
  EventStream(const EventStream&) = delete;
  EventStream& operator=(const EventStream&) = delete;
  // Flushes and closes the destination file (standard output is flushed, not closed).
  ~EventStream();

  // Sends events to the file at `pathOrDash` (created or truncated), or to standard output for "-".
  // Replaces an earlier destination. Throws std::runtime_error naming the path when it cannot be opened.
  void Open(const std::string& pathOrDash);
  // Stops writing; later events go nowhere (capture, if on, continues).
  void Close();
  // True while events are written somewhere.
  bool IsOpen() const;

  // Sets the game time and frame number stamped on the following events. The engine calls it each frame.
  void SetClock(double t, std::uint64_t frame);

  // Writes one event line and flushes it. `fields` must be an object (or null for none); its members follow
  // t, frame and type in their own order and may not reuse those three names (std::invalid_argument).
  // Strings that are not valid UTF-8 are written with U+FFFD in place of the bad bytes.
  void Emit(std::string_view type, const nlohmann::ordered_json& fields = nullptr);

  // From now on every emitted line (as it would be written, newline included) feeds a running 64-bit
  // FNV-1a digest, written to a file or not: a replay keeps it to show that a playback took the same path.
  void StartDigest();
  std::uint64_t Digest() const;

  // Keeps a copy of every emitted event in memory (for tests). Turning it off drops the copies.
  void SetCapture(bool capture);
  // Events captured so far, oldest first. Not to be read while another thread emits.
  const std::vector<nlohmann::ordered_json>& Captured() const { return captured_; }
  void ClearCaptured();

 private:
  mutable std::mutex mutex_;
  std::FILE* file_ = nullptr;
  bool ownsFile_ = false;
  double t_ = 0.0;
  std::uint64_t frame_ = 0;
  bool capture_ = false;
  bool digesting_ = false;
  Fnv1a digest_;
  std::vector<nlohmann::ordered_json> captured_;
};

}  // namespace host
