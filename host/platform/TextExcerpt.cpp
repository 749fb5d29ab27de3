/*
 * Turns arbitrary text or JSON into short pieces fit for messages. CharacterLength decides what
 * counts as a valid UTF-8 character, and cutting, checking and escaping all rest on it. Excerpt
 * cuts first and escapes afterwards, while JsonExcerpt walks the value and stops early instead of
 * dumping it whole. Both add "..." when something was left out.
 */
#include "host/platform/TextExcerpt.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace host {

namespace {

// Length of the UTF-8 character starting at `at`, or 0 when the bytes there are not one.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // `at` must lie inside the text; the callers check this first.
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  // The smallest code point that needs this many bytes, used below to refuse overlong forms.
  unsigned int lowest = 0;
  // C0 and C1 could only begin overlong forms, and leads from F5 up would exceed U+10FFFF, so none
  // of them is accepted.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    lowest = 0x10000;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  // The mask keeps the lead byte's payload bits, and each further byte adds six. For E2 82 AC the
  // length is 3 and the mask 0x0F: 0x2, then 0x82, then 0x20AC, the euro sign.
  unsigned int code = lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3Fu);
  }
  // Refuses overlong forms (E0 80 AF gives 0x2F, below 0x800), values past the Unicode range and
  // surrogates.
  if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

void AppendHex(std::string& out, unsigned char byte) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
  out += escaped;
}

// `text` cut to at most `limit` bytes at a character boundary.
std::string_view Cut(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t end = 0;
  while (end < limit) {
    const std::size_t length = CharacterLength(text, end);
    // An invalid byte counts as one, so the loop always advances. With a limit of 3, "a" followed
    // by a 3-byte character is cut after the "a".
    const std::size_t step = length == 0 ? 1 : length;
    if (end + step > limit) break;
    end += step;
  }
  return text.substr(0, end);
}

// Writes JSON text into a bounded buffer; stops (and reports false) once the buffer is full.
class BoundedJsonWriter {
 public:
  explicit BoundedJsonWriter(std::size_t limit) : limit_(limit) {}

  // A false result ends every enclosing level at once, so open brackets stay unclosed. With a
  // limit of 6, {"a":[1,2]} stops after {"a":[ and JsonExcerpt adds the dots.
  bool Write(const nlohmann::json& value) {
    if (Full()) return false;
    switch (value.type()) {
      case nlohmann::json::value_t::object: {
        if (!Put("{")) return false;
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
          if (!first && !Put(",")) return false;
          first = false;
          if (!PutString(it.key()) || !Put(":") || !Write(it.value())) return false;
        }
        return Put("}");
      }
      case nlohmann::json::value_t::array: {
        if (!Put("[")) return false;
        bool first = true;
        for (const nlohmann::json& item : value) {
          if (!first && !Put(",")) return false;
          first = false;
          if (!Write(item)) return false;
        }
        return Put("]");
      }
      case nlohmann::json::value_t::string: return PutString(value.get_ref<const std::string&>());
      default: return Put(value.dump());
    }
  }

  std::string Take() { return std::move(out_); }

 private:
  bool Full() const { return cut_ || out_.size() >= limit_; }
  bool Put(std::string_view text) {
    if (out_.size() + text.size() > limit_) {
      out_ += Cut(text, limit_ - out_.size());
      cut_ = true;
      return false;
    }
    out_ += text;
    return true;
  }
  bool PutString(std::string_view text) {
    if (!Put("\"")) return false;
    // Cutting before escaping means an escape such as \x0a is not split in the middle.
    const std::string_view part = Cut(text, limit_ - out_.size());
    out_ += EscapeBytes(part);
    if (part.size() < text.size()) {
      cut_ = true;
      return false;
    }
    return Put("\"");
  }

  std::size_t limit_;
  std::string out_;
  // Needed besides the size, because a cut at a character boundary can leave the buffer shorter
  // than the limit.
  bool cut_ = false;
};

}  // namespace

// Gives the number of bytes before the first invalid one: 2 for "ab" followed by FF, and 0 for
// empty text, which IsUtf8 therefore accepts.
std::size_t Utf8PrefixLength(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t length = CharacterLength(text, at);
    if (length == 0) break;
    at += length;
  }
  return at;
}

bool IsUtf8(std::string_view text) { return Utf8PrefixLength(text) == text.size(); }

std::string EscapeBytes(std::string_view text, bool keepLineBreaks) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    // Plain printable ASCII goes over in runs.
    std::size_t run = at;
    while (run < text.size() && static_cast<unsigned char>(text[run]) >= 0x20 &&
           static_cast<unsigned char>(text[run]) < 0x7F)
      ++run;
    out.append(text.data() + at, run - at);
    at = run;
    if (at == text.size()) break;
    const auto byte = static_cast<unsigned char>(text[at]);
    const std::size_t length = CharacterLength(text, at);
    // Only newline and tab can be kept; a carriage return is escaped either way.
    const bool kept = keepLineBreaks && (byte == '\n' || byte == '\t');
    // Only one byte is escaped before trying again, so valid characters after a bad byte survive.
    if (length == 0 || (byte < 0x20 && !kept) || byte == 0x7F) {
      AppendHex(out, byte);
      ++at;
    } else {
      out.append(text.data() + at, length);
      at += length;
    }
  }
  return out;
}

std::string Excerpt(std::string_view text, std::size_t limit, bool keepLineBreaks) {
  // The limit counts bytes of the source, so the result can be longer: ten control bytes with a
  // limit of 4 give four escapes of 4 characters and the dots, 19 in all.
  const std::string_view part = Cut(text, limit);
  std::string out = EscapeBytes(part, keepLineBreaks);
  if (part.size() < text.size()) out += "...";
  return out;
}

std::string JsonExcerpt(const nlohmann::json& value, std::size_t limit) {
  BoundedJsonWriter writer(limit);
  const bool whole = writer.Write(value);
  std::string out = writer.Take();
  if (!whole) out += "...";
  return out;
}

}  // namespace host
