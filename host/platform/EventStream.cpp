/*
 * Turns each event into one JSON line and passes it to a file or standard output, a running digest
 * and a list in memory, whichever are on. Emit stamps the time and frame left by the last
 * SetClock, so the clock must be set before a frame's events. One mutex guards the destination,
 * clock, digest and list while they change. CloseFile takes no lock itself: Open and Close hold
 * it, and by the time the destructor runs no other thread may be using the object.
 */
#include "host/platform/EventStream.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace host {

namespace {

// Both references are reset, so a second call does nothing. A stream that is not owned is only
// flushed, since the rest of the program may still print to it.
void CloseFile(std::FILE*& file, bool& owns) {
  if (!file) return;
  if (owns) {
    std::fclose(file);
  } else {
    std::fflush(file);
  }
  file = nullptr;
  owns = false;
}

}  // namespace

EventStream::~EventStream() { CloseFile(file_, ownsFile_); }

void EventStream::Open(const std::string& pathOrDash) {
  std::FILE* file = nullptr;
  bool owns = false;
  if (pathOrDash == "-") {
    file = stdout;
  } else {
    // "e": close-on-exec, so launched programs do not inherit the stream.
    file = std::fopen(pathOrDash.c_str(), "we");
    if (!file) {
      throw std::runtime_error("cannot open event stream file '" + pathOrDash + "': " + std::strerror(errno));
    }
    owns = true;
  }
  // The new file is opened before this point, so a failed open throws with the earlier destination
  // still in use.
  std::lock_guard lock(mutex_);
  CloseFile(file_, ownsFile_);
  file_ = file;
  ownsFile_ = owns;
}

void EventStream::Close() {
  std::lock_guard lock(mutex_);
  CloseFile(file_, ownsFile_);
}

bool EventStream::IsOpen() const {
  std::lock_guard lock(mutex_);
  return file_ != nullptr;
}

void EventStream::SetClock(double t, std::uint64_t frame) {
  std::lock_guard lock(mutex_);
  // Microseconds are plenty and keep float steps from printing as 1.0000000521540642.
  t_ = std::round(t * 1e6) / 1e6;
  frame_ = frame;
}

void EventStream::Emit(std::string_view type, const nlohmann::ordered_json& fields) {
  // The argument checks come before the early return, so a wrong call throws even when nothing is
  // listening.
  if (!fields.is_null() && !fields.is_object()) {
    throw std::invalid_argument("event '" + std::string(type) + "': fields must be a JSON object, got " +
                                fields.type_name());
  }
  if (fields.is_object()) {
    for (const char* reserved : {"t", "frame", "type"}) {
      if (fields.contains(reserved)) {
        throw std::invalid_argument("event '" + std::string(type) + "': field name '" + reserved + "' is reserved");
      }
    }
  }
  std::lock_guard lock(mutex_);
  if (!file_ && !capture_ && !digesting_) return;

  // The ordered type keeps insertion order, which puts the three stamps first and makes the bytes
  // repeatable for the digest.
  nlohmann::ordered_json event = nlohmann::ordered_json::object();
  event["t"] = t_;
  event["frame"] = frame_;
  event["type"] = type;
  if (fields.is_object()) {
    for (const auto& [key, value] : fields.items()) event[key] = value;
  }

  if (file_ || digesting_) {
    // An indent of -1 gives one line, and line breaks inside strings are escaped, so each event
    // stays on a single line.
    std::string line = event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    line += '\n';
    if (digesting_) digest_.Add(line);
    if (file_) {
      std::fwrite(line.data(), 1, line.size(), file_);
      std::fflush(file_);
    }
  }
  // The move empties `event`, so it has to follow the dump.
  if (capture_) captured_.push_back(std::move(event));
}

void EventStream::StartDigest() {
  std::lock_guard lock(mutex_);
  digesting_ = true;
  // Starting again resets the sum, so the digest covers only lines emitted since the latest start.
  digest_ = Fnv1a();
}

std::uint64_t EventStream::Digest() const {
  std::lock_guard lock(mutex_);
  return digest_.Value();
}

void EventStream::SetCapture(bool capture) {
  std::lock_guard lock(mutex_);
  capture_ = capture;
  if (!capture) captured_.clear();
}

void EventStream::ClearCaptured() {
  std::lock_guard lock(mutex_);
  captured_.clear();
}

}  // namespace host
