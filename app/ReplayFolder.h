#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// The folder of the last window sessions' replays, $XDG_STATE_HOME/pigfarm/replays: session-STAMP.replay,
// STAMP being the start time (YYYYMMDD-HHMMSS, UTC), so name order is age order. Starting a session
// removes the oldest so that the new one makes kKept.
class ReplayFolder {
 public:
  static constexpr std::size_t kKept = 3;

  explicit ReplayFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The path for a new session started at `stamp` (the folder is made when missing; a name already
  // taken gets -2, -3...), after removing the oldest replays beyond kKept - 1.
  std::filesystem::path NewSession(const std::string& stamp) const;
  // The replays kept, oldest first.
  std::vector<std::filesystem::path> Sessions() const;

  // Now as a stamp (UTC).
  static std::string StampNow();

 private:
  std::filesystem::path folder_;
};

}  // namespace app
