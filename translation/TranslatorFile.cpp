/*
 * Turns the text of a language file into decoded lines and back. Reading cuts the text at its line
 * breaks and then decodes each piece; writing encodes each line before joining them, so a break
 * inside a text does not split it in the file. Both directions walk the same Replace table, each
 * swapping the pairs the opposite way.
 */
#include "translation/TranslatorFile.h"

namespace {

// The search goes on behind each match in the source, so inserted text is not searched again.
// `from` must not be empty: it would match at the same place forever.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  size_t start = 0;
  for (size_t found = text.find(from); found != std::string_view::npos; found = text.find(from, start)) {
    out.append(text.substr(start, found - start));
    out.append(to);
    start = found + from.size();
  }
  out.append(text.substr(start));
  return out;
}

}  // namespace

const std::array<std::pair<std::string_view, std::string_view>, 2> TranslatorFile::Replace{{
    {"\r", "\\r"},
    {"\n", "\\n"},
}};

TranslatorFile::TranslatorFile(std::vector<std::string> lines) : lineIndex2String_(std::move(lines)) {}

TranslatorFile TranslatorFile::FromString(const std::optional<std::string>& content) {
  if (!content) return TranslatorFile();
  return FromString(std::string_view(*content));
}

TranslatorFile TranslatorFile::FromString(std::string_view content) {
  TranslatorFile file;
  size_t start = 0;
  // "a\r\nb" gives the pieces 0-1, 2-2 and 3-4; the middle one is empty and dropped, leaving the
  // lines a and b. The step past the last piece makes start 5, beyond the size of 4, and ends the
  // loop.
  while (start <= content.size()) {
    size_t end = content.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = content.size();
    if (end > start) file.lineIndex2String_.push_back(Decode(content.substr(start, end - start)));
    start = end + 1;
  }
  return file;
}

std::string TranslatorFile::ToString() const {
  std::string out;
  for (size_t i = 0; i < lineIndex2String_.size(); ++i) {
    if (i) out += '\n';
    out += Encode(lineIndex2String_[i]);
  }
  return out;
}

std::string TranslatorFile::Encode(std::string_view line) {
  if (line.find_first_of("\r\n") == std::string_view::npos) return std::string(line);  // the usual case
  std::string text(line);
  for (const auto& [raw, escaped] : Replace) text = ReplaceAll(text, raw, escaped);
  return text;
}

std::string TranslatorFile::Decode(std::string_view line) {
  if (line.find('\\') == std::string_view::npos) return std::string(line);  // the usual case
  std::string text(line);
  for (const auto& [raw, escaped] : Replace) text = ReplaceAll(text, escaped, raw);
  return text;
}
