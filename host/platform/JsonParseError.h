#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace host {

// "line L, column C: what went wrong" for a parse error in `text`. The place is the last character of
// the offending token (the parser reports one character further, often the start of the next line).
std::string DescribeParseError(const nlohmann::json::parse_error& error, std::string_view text);

}  // namespace host
