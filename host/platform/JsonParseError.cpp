#include "host/platform/JsonParseError.h"

#include <algorithm>

#include "host/platform/TextExcerpt.h"

namespace host {

namespace {

bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::string DescribeParseError(const nlohmann::json::parse_error& error, std::string_view text) {
  // nlohmann's text: "[json.exception.parse_error.101] parse error at line 5, column 0: what went wrong".
  std::string what = error.what();
  if (const size_t at = what.find("parse error at line"); at != std::string::npos) {
    if (const size_t colon = what.find(": ", at); colon != std::string::npos) what.erase(0, colon + 2);
  } else if (const size_t bracket = what.find("] "); bracket != std::string::npos) {
    what.erase(0, bracket + 2);
  }
  if (text.empty()) return "the file is empty";

  // error.byte counts from 1 and lies one past the failing token; step back over the whitespace the
  // parser read while looking for the token's end.
  size_t place = std::min<size_t>(error.byte > 0 ? error.byte - 1 : 0, text.size() - 1);
  while (place > 0 && IsJsonSpace(text[place])) --place;
  const auto begin = text.begin();
  const size_t line = 1 + static_cast<size_t>(std::count(begin, begin + static_cast<std::ptrdiff_t>(place), '\n'));
  const size_t lineStart = place == 0 ? std::string_view::npos : text.rfind('\n', place - 1);
  const size_t column = lineStart == std::string_view::npos ? place + 1 : place - lineStart;
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + Excerpt(what, 200);
}

}  // namespace host
