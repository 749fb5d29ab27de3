#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace host {

// Whole-file writes that never leave a half-written file behind, and setting aside a file that cannot
// be used. Used by the settings store and the saved game.
class AtomicFile {
 public:
  AtomicFile() = delete;

  // Writes `text` to DIR/`temporaryName` (created afresh, never through a symbolic link: an entry
  // already at that name is removed first), flushes it, renames it over DIR/`fileName` and flushes the
  // folder. On failure returns what went wrong (naming the path) and leaves DIR/`fileName` as it was.
  static std::optional<std::string> Write(const std::filesystem::path& directory, const char* fileName,
                                          const char* temporaryName, const std::string& text);

  // Moves `file` to the first free `file` + `suffix` + "-N" (N from 1), never over an existing file.
  // Returns the new path, or nothing (with `problem` set) when the move failed.
  static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file, const std::string& suffix,
                                                       std::string& problem);
};

}  // namespace host
