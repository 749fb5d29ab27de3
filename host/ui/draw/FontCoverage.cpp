/*
 * Checks with FreeType whether a font file has a glyph for each visible character of a UTF-8 text,
 * stopping at the first one missing and reporting it through `problem` when given.
 */
#include "host/ui/draw/FontCoverage.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace host {

namespace {

// Next code point of UTF-8 `text` from `at`; a bad byte reads as itself.
char32_t NextCodePoint(std::string_view text, size_t& at) {
  // The lead byte tells how many bytes follow, each adding six bits: C3 A9 gives 3, then 3 * 64 +
  // 0x29 = 0xE9. Text cut off mid-character ends the loop early.
  const auto byte = static_cast<unsigned char>(text[at++]);
  int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
  char32_t code = extra == 3 ? byte & 0x07 : extra == 2 ? byte & 0x0F : extra == 1 ? byte & 0x1F : byte;
  while (extra-- > 0 && at < text.size()) code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
  return code;
}

}  // namespace

bool FontCoverage::Covers(const FontFile& font, std::string_view text, std::string* problem) {
  auto fail = [&](std::string why) {
    if (problem) *problem = std::move(why);
    return false;
  };
  if (font.path.empty()) return fail("no font file (only the built-in Latin font)");
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return fail("FreeType does not start");
  FT_Face face = nullptr;
  bool covers = true;
  if (FT_New_Face(library, font.path.c_str(), font.faceIndex, &face) != 0) {
    covers = fail("cannot read the font file " + font.path);
  } else {
    for (size_t at = 0; at < text.size() && covers;) {
      const size_t start = at;
      const char32_t code = NextCodePoint(text, at);
      // Spaces and control characters such as line breaks need no glyph.
      if (code <= U' ') continue;
      // FreeType returns index 0 for a character the font lacks.
      if (FT_Get_Char_Index(face, code) == 0)
        covers = fail(font.path + " has no glyph for '" + std::string(text.substr(start, at - start)) + "'");
    }
    // Only an opened face is released, and before its library.
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return covers;
}

}  // namespace host
