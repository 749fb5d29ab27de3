#include "host/ui/draw/UiTextLayout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <imgui.h>

#include "host/ui/RichText.h"

namespace host {

namespace {

ImU32 Pack(const Color& c) {
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// Scripts written without spaces break between any two characters.
bool BreaksAnywhere(std::uint32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F);
}

// Closing punctuation that never starts a line.
bool NeverStartsLine(std::uint32_t c) {
  static constexpr std::u32string_view kClosing =
      U"。，、！？；：」』）》〉】〕〗〙〛”’…‥・ー々〜～．,.!?;:)]}"
      U"％\uFF09\uFF3D\uFF5D\uFF0C\uFF0E\uFF1A\uFF1B\uFF01\uFF1F";
  return kClosing.find(static_cast<char32_t>(c)) != std::u32string_view::npos;
}

// Opening brackets that never end a line.
bool NeverEndsLine(std::uint32_t c) {
  static constexpr std::u32string_view kOpening = U"「『（《〈【〔〖〘〚“‘([{\uFF08\uFF3B\uFF5B";
  return kOpening.find(static_cast<char32_t>(c)) != std::u32string_view::npos;
}

// A line may end after `before` and the next begin with `after`.
bool CanBreakBetween(std::uint32_t before, std::uint32_t after) {
  if (NeverStartsLine(after) || NeverEndsLine(before)) return false;
  return before == ' ' || BreaksAnywhere(before) || BreaksAnywhere(after);
}

using Glyph = UiTextLayout::Glyph;
using Style = UiTextLayout::Style;

// A line being laid out: its glyphs and the advance of each.
struct Line {
  std::vector<Glyph> glyphs;
  std::vector<float> advances;
  float width = 0.0f;
  float height = 0.0f;
};

float AdvanceOf(const ImFont& font, std::uint32_t c, float size) {
  ImWchar w = c <= 0xFFFF ? static_cast<ImWchar>(c) : static_cast<ImWchar>(0xFFFD);
  return font.GetCharAdvance(w) * size / font.FontSize;
}

// Ends `line` at the last place where it may end before `next`: after a space, or next to a
// character of a script without spaces, keeping closing punctuation off the start of a line and
// opening brackets off its end; without one, at its end. Returns the line that begins with what
// followed the break.
Line WrapLine(Line& line, std::uint32_t next) {
  size_t cut = line.glyphs.size();
  for (size_t k = line.glyphs.size(); k > 0; --k) {
    const std::uint32_t after = k == line.glyphs.size() ? next : line.glyphs[k].codepoint;
    if (CanBreakBetween(line.glyphs[k - 1].codepoint, after)) {
      cut = k;
      break;
    }
  }
  Line rest;
  for (size_t k = cut; k < line.glyphs.size(); ++k) {
    rest.glyphs.push_back(line.glyphs[k]);
    rest.advances.push_back(line.advances[k]);
  }
  line.glyphs.resize(cut);
  line.advances.resize(cut);
  // Spaces at the break hang past the edge.
  while (!line.glyphs.empty() && line.glyphs.back().codepoint == ' ') {
    line.glyphs.pop_back();
    line.advances.pop_back();
  }
  for (float a : rest.advances) rest.width += a;
  return rest;
}

// The glyphs of the runs in lines, broken at line breaks and, with a wrap width, where a line is full.
std::vector<Line> BreakIntoLines(const ImFont& font, const std::vector<TextRun>& runs, const Style& style) {
  const bool baseBold = style.fontStyle == FontStyle::Bold || style.fontStyle == FontStyle::BoldAndItalic;
  const bool baseItalic = style.fontStyle == FontStyle::Italic || style.fontStyle == FontStyle::BoldAndItalic;
  std::vector<Line> lines(1);
  for (const TextRun& run : runs) {
    const float size = run.size.value_or(style.size);
    Color color = run.color.value_or(style.color);
    if (run.color) color.a *= style.color.a;
    for (std::uint32_t c : UiTextLayout::Decode(run.text)) {
      if (c == '\n') {
        if (lines.back().height == 0.0f) lines.back().height = size;
        lines.emplace_back();
        continue;
      }
      if (c == '\r') continue;
      const float advance = AdvanceOf(font, c, size);
      const Line& current = lines.back();
      if (style.wrapWidth > 0.0f && !current.glyphs.empty() && current.width + advance > style.wrapWidth && c != ' ')
        lines.push_back(WrapLine(lines.back(), c));
      Glyph glyph;
      glyph.codepoint = c;
      glyph.size = size;
      glyph.color = color;
      glyph.bold = baseBold || run.bold;
      glyph.italic = baseItalic || run.italic;
      Line& line = lines.back();
      line.glyphs.push_back(glyph);
      line.advances.push_back(advance);
      line.width += advance;
    }
  }
  return lines;
}

// Sets each line's height (its largest character, or the style's size, times the line spacing)
// and width; returns the widest width.
float MeasureLines(std::vector<Line>& lines, const Style& style) {
  float widest = 0.0f;
  for (Line& line : lines) {
    float tallest = line.height;
    for (const Glyph& g : line.glyphs) tallest = std::max(tallest, g.size);
    if (tallest == 0.0f) tallest = style.size;
    line.height = tallest * style.lineSpacing;
    line.width = 0.0f;
    for (float a : line.advances) line.width += a;
    widest = std::max(widest, line.width);
  }
  return widest;
}

// Positions the glyphs of the lines that fit, aligned in the style's width (or the widest line's).
UiTextLayout::Result PlaceLines(const std::vector<Line>& lines, const Style& style, float widest) {
  UiTextLayout::Result result;
  float y = 0.0f;
  const float alignWidth = style.alignWidth > 0.0f ? style.alignWidth : widest;
  for (const Line& line : lines) {
    if (style.maxHeight > 0.0f && y + line.height > style.maxHeight + 0.01f) break;
    float x = (alignWidth - line.width) * style.horizontalAlign;
    float tallest = line.height / style.lineSpacing;
    for (size_t k = 0; k < line.glyphs.size(); ++k) {
      Glyph g = line.glyphs[k];
      // Smaller characters share the baseline of the line's largest.
      g.position = {x, y + (tallest - g.size) * 0.8f};
      x += line.advances[k];
      if (g.codepoint != ' ') result.glyphs.push_back(g);
    }
    y += line.height;
    result.size.x = std::max(result.size.x, line.width);
  }
  result.size.y = y;
  return result;
}

}  // namespace

std::vector<std::uint32_t> UiTextLayout::Decode(std::string_view text) {
  std::vector<std::uint32_t> out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    std::uint32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = length > 0 && i + length <= text.size();
    for (int k = 1; ok && k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next >> 6) != 0x2) ok = false;
      c = (c << 6) | (next & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(c);
    i += length;
  }
  return out;
}

UiTextLayout::Result UiTextLayout::Layout(const ImFont& font, std::string_view text, const Style& style) {
  std::vector<TextRun> runs = style.richText ? RichText::Parse(text) : std::vector<TextRun>{TextRun{std::string(text)}};
  std::vector<Line> lines = BreakIntoLines(font, runs, style);
  const float widest = MeasureLines(lines, style);
  return PlaceLines(lines, style, widest);
}

void UiTextLayout::Emit(ImDrawList& list, const ImFont& font, const std::vector<Glyph>& glyphs, glm::vec2 offset) {
  for (const Glyph& g : glyphs) {
    ImWchar c = g.codepoint <= 0xFFFF ? static_cast<ImWchar>(g.codepoint) : static_cast<ImWchar>(0xFFFD);
    const ImU32 color = Pack(g.color);
    const int start = list.VtxBuffer.Size;
    ImVec2 at(offset.x + g.position.x, offset.y + g.position.y);
    font.RenderChar(&list, g.size, at, color, c);
    if (g.bold) font.RenderChar(&list, g.size, ImVec2(at.x + std::max(1.0f, g.size * 0.04f), at.y), color, c);
    if (g.italic) {
      const float baseline = at.y + g.size * 0.8f;
      for (int i = start; i < list.VtxBuffer.Size; ++i)
        list.VtxBuffer[i].pos.x += (baseline - list.VtxBuffer[i].pos.y) * 0.2f;
    }
  }
}

}  // namespace host
