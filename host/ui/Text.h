#pragma once

#include <cstdint>
#include <string>

#include "host/ui/FontStyle.h"
#include "host/ui/Graphic.h"
#include "host/ui/TextAnchor.h"

namespace host {

// What happens to text wider than its rectangle.
enum class HorizontalWrapMode {
  Wrap,      // breaks into lines at spaces (anywhere in words without spaces)
  Overflow,  // runs past the edge
};

// What happens to lines below the bottom of the rectangle.
enum class VerticalWrapMode {
  Truncate,  // never cut off: the text is drawn smaller until they fit (down to half its size)
  Overflow,  // shown past the edge
};

// A UI text label. With `richText` its text may carry markup (see RichText), which is kept in
// `text` and left out of what is shown.
class Text : public Graphic {
 public:
  Text();

  std::string font;   // font name ("" the game's default font)
  int fontSize = 14;  // in canvas units
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

  const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  // The text without markup when `richText`, else as stored.
  std::string DisplayedText() const;
  // Counts changes of the text (the renderer rebuilds glyphs when it moves).
  std::uint64_t Revision() const { return revision_; }

 private:
  std::string text_;
  std::uint64_t revision_ = 0;
};

}  // namespace host
