#pragma once

#include <string>
#include <string_view>

#include "host/ui/draw/FontFinder.h"

namespace host {

// Whether a font file has a glyph for every character of a text (read with FreeType).
class FontCoverage {
 public:
  // True when `font` opens and maps every code point of the UTF-8 `text` (spaces and controls
  // aside) to a glyph. `problem` says why not: the file cannot be read, or the first missing
  // character.
  static bool Covers(const FontFile& font, std::string_view text, std::string* problem = nullptr);
};

}  // namespace host
