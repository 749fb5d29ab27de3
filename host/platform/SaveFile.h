#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace host {

class Logger;

// One saved game, DIR/save.json:
//   {"version": 1, "content": "DIGEST", "state": {...}}
// `content` is the digest of the content the state was taken from (ContentDigest); a file of another
// version or digest, or one that cannot be read, is moved aside to save.json.unreadable-N. Writing is
// atomic (AtomicFile), so a save cut short leaves the previous one. Used from the main thread.
class SaveFile {
 public:
  static constexpr const char* kFileName = "save.json";
  static constexpr const char* kTemporaryName = "save.json.tmp";
  static constexpr int kVersion = 1;

  // The save kept in `directory` for content of digest `contentDigest`. `log` must outlive it.
  SaveFile(std::filesystem::path directory, std::string contentDigest, Logger& log);

  std::filesystem::path FilePath() const { return directory_ / kFileName; }
  // True when a file (of any kind) is at FilePath().
  bool Exists() const;

  struct ReadResult {
    std::optional<nlohmann::json> state;  // the saved state, when there is a usable save
    std::string problem;                  // why a file there was set aside (empty otherwise)
  };
  // The saved state. A missing file gives neither state nor problem; an unusable one is set aside
  // (with a warning naming both paths) and gives the problem.
  ReadResult Read() const;
  // Moves the file aside as unusable for `reason` (used when a state that read fails to apply).
  void SetAside(const std::string& reason) const;
  // Writes `state` (false, logging why, when it could not; the old file is then kept).
  bool Write(const nlohmann::json& state) const;
  // Removes the save, if any (false, logging why, when a file is there and stays).
  bool Remove() const;

 private:
  std::filesystem::path directory_;
  std::string contentDigest_;
  Logger& log_;
};

}  // namespace host
