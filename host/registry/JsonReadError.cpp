/*
 * An error is rebuilt, not changed, at each nesting level, so its message keeps matching its path.
 */
#include "host/registry/JsonReadError.h"

namespace host {

namespace {

std::string Message(const std::string& path, const std::string& reason) {
  return path.empty() ? reason : path + ": " + reason;
}

}  // namespace

// The base initialises first, so Message sees both strings before they are moved.
JsonReadError::JsonReadError(std::string path, std::string reason)
    : std::runtime_error(Message(path, reason)), path_(std::move(path)), reason_(std::move(reason)) {}

JsonReadError JsonReadError::Within(std::string_view segment) const {
  std::string path(segment);
  if (!path_.empty()) {
    // Indexes join without a dot: "a" around "[2].b" gives "a[2].b".
    if (path_.front() != '[') path += '.';
    path += path_;
  }
  return JsonReadError(std::move(path), reason_);
}

}  // namespace host
