#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace host {

// Deeper nesting of brackets is certainly a broken file (ours nest about 20 deep), and would exhaust the
// stack of everything that walks a document recursively.
inline constexpr int kMaxJsonDepth = 128;

// Parses JSON that comes from outside the program. Before parsing, the text is checked against the
// size limit (kMaxTextFileBytes), the depth limit (kMaxJsonDepth) and for numbers beyond the range of
// double, so that no later walk through the document can recurse without bound.
class JsonDocument {
 public:
  // The parsed text, or nothing with `problem` saying why and where, without the file's name: "the file
  // is empty", "not valid JSON at line 3, column 7: ...", "nested deeper than 128 levels at line 1,
  // column 129", "the number 1e999 at line 2, column 10 is beyond the range of double", "larger than
  // 16 MiB (...)". Any quoted input is a short escaped excerpt.
  static std::optional<nlohmann::json> Parse(std::string_view text, std::string& problem);

  // Reads and parses `file` (FileReader's checks, then Parse's); `problem` as for both.
  static std::optional<nlohmann::json> Load(const std::filesystem::path& file, std::string& problem);

  // Why `text` would be refused before parsing (size, depth, out-of-range numbers), or empty.
  static std::string Precheck(std::string_view text);
};

}  // namespace host
