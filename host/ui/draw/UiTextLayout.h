#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "host/Color.h"
#include "host/ui/FontStyle.h"

struct ImDrawList;
struct ImFont;

namespace host {

// Places the characters of a (rich) text with one font, in "text space": x right, y down from the
// top-left of the text's box, in the units of `size`. Used for UI labels and text meshes.
class UiTextLayout {
 public:
  struct Style {
    float size = 14.0f;  // one line of the label's own size
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    bool richText = true;
    float wrapWidth = 0.0f;        // lines break at this width; 0: only at line breaks
    float alignWidth = 0.0f;       // lines line up inside this width (0: the widest line)
    float horizontalAlign = 0.0f;  // 0 left, 0.5 centre, 1 right
    float maxHeight = 0.0f;        // lines whose bottom falls below are dropped; 0: keep all
  };

  struct Glyph {
    std::uint32_t codepoint = 0;
    glm::vec2 position{0.0f};  // top-left of the character cell
    float size = 0.0f;
    Color color;
    bool bold = false;
    bool italic = false;
  };

  struct Result {
    std::vector<Glyph> glyphs;
    glm::vec2 size{0.0f};  // the block of lines kept
  };

  static Result Layout(const ImFont& font, std::string_view text, const Style& style);
  // Draws the glyphs into `list` at `offset`: bold strokes twice, italic leans right.
  static void Emit(ImDrawList& list, const ImFont& font, const std::vector<Glyph>& glyphs, glm::vec2 offset);
  // The code points of UTF-8 `text` (bad bytes become U+FFFD).
  static std::vector<std::uint32_t> Decode(std::string_view text);
};

}  // namespace host
