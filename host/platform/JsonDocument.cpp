/*
 * Loads JSON in stages: FileReader fetches the text, a linear scan applies the size, depth and
 * number limits, and only then does nlohmann build the document. The scan keeps a counter instead
 * of recursing, so deep nesting costs it no stack. The stages share one `problem` string, and a
 * later stage runs only when the earlier one succeeded.
 */
#include "host/platform/JsonDocument.h"

#include <cmath>
#include <cstdlib>

#include "host/platform/FileReader.h"
#include "host/platform/JsonParseError.h"
#include "host/platform/TextExcerpt.h"

namespace host {

namespace {

// "line L, column C" of the byte at `offset` (both counted from 1).
std::string PlaceOf(std::string_view text, std::size_t offset) {
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

bool IsNumberCharacter(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

}  // namespace

std::string JsonDocument::Precheck(std::string_view text) {
  if (text.size() > kMaxTextFileBytes)
    return "larger than " + FileReader::SizeText(kMaxTextFileBytes) + " (" + std::to_string(text.size()) + " bytes)";
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skipping the byte after a backslash keeps an escaped quote from ending the string;
      // brackets and digits inside strings must not be counted.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth)
        return "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at " + PlaceOf(text, i);
    } else if (c == ']' || c == '}') {
      // A stray closing bracket is left for the parser to report. Stopping at 0 keeps it from
      // hiding a level opened later.
      if (depth > 0) --depth;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      std::size_t end = i;
      bool exponent = false;
      while (end < text.size() && IsNumberCharacter(text[end])) {
        exponent = exponent || text[end] == 'e' || text[end] == 'E';
        ++end;
      }
      const std::string_view token = text.substr(i, end - i);
      // Without an exponent, only a number of more than 308 digits can pass the largest double.
      if (exponent || token.size() > 300) {
        // strtod needs a terminating NUL, which a view into the text does not have.
        const std::string copy(token);
        if (std::isinf(std::strtod(copy.c_str(), nullptr)))
          return "the number " + Excerpt(token, 40) + " at " + PlaceOf(text, i) + " is beyond the range of double";
      }
      // The loop's own ++i then lands on the first byte after the number.
      i = end - 1;
    }
  }
  return {};
}

std::optional<nlohmann::json> JsonDocument::Parse(std::string_view text, std::string& problem) {
  problem = Precheck(text);
  if (!problem.empty()) return std::nullopt;
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    problem = text.empty() ? "the file is empty" : "the file holds only white space";
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& error) {
    problem = "not valid JSON at " + DescribeParseError(error, text);
  } catch (const nlohmann::json::exception& error) {
    problem = "not usable JSON (" + Excerpt(error.what(), 200) + ")";
  }
  return std::nullopt;
}

std::optional<nlohmann::json> JsonDocument::Load(const std::filesystem::path& file, std::string& problem) {
  std::string text;
  if (!FileReader::Read(file, text, problem)) return std::nullopt;
  return Parse(text, problem);
}

}  // namespace host
