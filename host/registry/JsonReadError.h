#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace host {

// Bad JSON for a reflected value. The message is "path: reason", the path leading from the value
// that was read to the offending place ("speeds[2]", "stats.name", "labels[\"door\"]").
class JsonReadError : public std::runtime_error {
 public:
  explicit JsonReadError(std::string reason) : JsonReadError(std::string(), std::move(reason)) {}
  JsonReadError(std::string path, std::string reason);

  const std::string& Path() const { return path_; }
  const std::string& Reason() const { return reason_; }
  // The same error one level up: `segment` ("name" or "[3]") put in front of the path.
  JsonReadError Within(std::string_view segment) const;

 private:
  std::string path_;
  std::string reason_;
};

}  // namespace host
