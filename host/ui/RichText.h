#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Color.h"

namespace host {

// A piece of text with one style.
struct TextRun {
  std::string text;
  bool bold = false;
  bool italic = false;
  std::optional<Color> color;  // none: the label's own colour
  std::optional<float> size;   // none: the label's own size
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Markup of rich text labels: <b>...</b>, <i>...</i>, <color=#rrggbb[aa]>...</color> (or a colour
// name such as red), <size=N>...</size>; values may be quoted. An opening tag lasts until its closing
// tag or the end of the text; tags nest. Anything else in angle brackets, a tag with a bad value and a
// closing tag with no open tag of its kind stay as plain text.
class RichText {
 public:
  // The text split into styled runs (neighbouring runs differ in style; no empty runs).
  static std::vector<TextRun> Parse(std::string_view text);
  // The text as shown, without its tags (used for measuring and hit tests).
  static std::string StripTags(std::string_view text);
  // A colour from "#rgb", "#rrggbb", "#rrggbbaa" or a name; nothing when not one.
  static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace host
