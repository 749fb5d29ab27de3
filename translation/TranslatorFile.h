#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One language file as its lines, in order. On disk a line break inside a text is written as the
// two characters \r or \n; reading turns them back into the characters.
class TranslatorFile {
 public:
  // (raw text, escaped text), applied in this order by Encode and Decode.
  static const std::array<std::pair<std::string_view, std::string_view>, 2> Replace;

  // Keeps a copy of `lines` (already decoded), in order.
  explicit TranslatorFile(std::vector<std::string> lines);

  // Parses a file's text: split at every CR and every LF, blank pieces dropped (a piece of spaces
  // stays), each piece decoded. Nothing (a missing file) gives a file without lines.
  static TranslatorFile FromString(const std::optional<std::string>& content);
  static TranslatorFile FromString(std::string_view content);
  static TranslatorFile FromString(const std::string& content) { return FromString(std::string_view(content)); }
  static TranslatorFile FromString(const char* content) { return FromString(std::string_view(content)); }

  const std::vector<std::string>& Lines() const { return lineIndex2String_; }

  // The text to write: every line encoded, joined by single LFs, no LF after the last.
  std::string ToString() const;

 private:
  TranslatorFile() = default;

  static std::string Encode(std::string_view line);
  static std::string Decode(std::string_view line);

  std::vector<std::string> lineIndex2String_;
};
