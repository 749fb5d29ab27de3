#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace host {

// Bytes of outside input quoted in a message, before escaping.
inline constexpr std::size_t kExcerptBytes = 60;

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsUtf8(std::string_view text);
// The length of the longest start of `text` that is well-formed UTF-8.
std::size_t Utf8PrefixLength(std::string_view text);

// `text` made safe to show: control characters, DEL and bytes that are not part of a UTF-8 character are
// written as \xNN; everything else (Chinese included) is kept, and line feeds and tabs too when
// `keepLineBreaks`.
std::string EscapeBytes(std::string_view text, bool keepLineBreaks = false);

// At most `limit` bytes of `text` (cut at a character boundary, "..." added when cut), then escaped as
// by EscapeBytes. The cut comes first, so a huge input costs no more than a short one.
std::string Excerpt(std::string_view text, std::size_t limit = kExcerptBytes, bool keepLineBreaks = false);

// The JSON text of `value`, written only until `limit` bytes are out ("..." added when cut): a huge
// or deeply nested value costs no more than a short one. Strings in it are escaped as by EscapeBytes.
std::string JsonExcerpt(const nlohmann::json& value, std::size_t limit = kExcerptBytes);

}  // namespace host
