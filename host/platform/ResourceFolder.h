#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace host {

class Logger;

// The game's read-only store of text files and data assets, found by resource name: a path below the root
// with '/' separators and without extension ("Translation_Key", "menus/Credits").
// A name that is absolute, has empty, "." or ".." parts, a backslash or a NUL, or that resolves outside
// the root (symbolic links included) is refused with an error in the log. A missing resource is not an
// error: the load returns nothing and logs nothing, and the caller decides what absence means.
class ResourceFolder {
 public:
  // Extensions a text resource may have, tried in this order; the first existing file wins.
  static constexpr std::array<std::string_view, 3> kTextExtensions{".txt", ".json", ".csv"};
  // Extension of data assets.
  static constexpr std::string_view kDataExtension = ".json";

  // content/Resources of the source tree.
  static std::filesystem::path DefaultRoot();

  // Serves the files below `root`, logging to `log` (which must outlive the folder).
  ResourceFolder(std::filesystem::path root, Logger& log);

  const std::filesystem::path& Root() const { return root_; }

  // The text of NAME with one of kTextExtensions, without a leading UTF-8 byte-order mark; otherwise
  // unchanged. Nothing when missing, refused or unreadable (the last two logged). An entry that is not a
  // regular file (a folder, a FIFO) reads as missing, with a warning; a file over kMaxTextFileBytes is
  // unreadable.
  std::optional<std::string> LoadText(std::string_view name) const;
  // The parsed JSON of NAME.json. Nothing when missing, refused, unreadable or not valid JSON (the last
  // three logged; a parse error names the file, line and column).
  std::optional<nlohmann::json> LoadData(std::string_view name) const;

  // The file NAME + extension stands for, checked to lie inside the root; nothing (and an error logged)
  // when the name is refused. The file need not exist.
  std::optional<std::filesystem::path> Locate(std::string_view name, std::string_view extension) const;

 private:
  std::optional<std::string> ReadFile(const std::filesystem::path& file) const;
  // Whether an existing `file` is a regular file; warns when not.
  bool IsRegular(const std::filesystem::path& file) const;

  std::filesystem::path root_;
  Logger& log_;
};

}  // namespace host
