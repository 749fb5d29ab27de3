/*
 * Turns tagged text into styled runs in one scan from left to right. Parse finds bracket pairs,
 * ApplyTag changes the current Style, and Append emits the text gathered before the tag in the
 * style that held until then. A rejected tag needs no handling of its own, since it simply stays
 * in the pending plain text. StripTags joins the same runs, so it agrees with Parse about what
 * counts as a tag.
 */
#include "host/ui/RichText.h"
#include "host/platform/FloatChars.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace host {

namespace {

// The tags open at one point of the scan. Bold and italic need only a depth, while colours and
// sizes are stacks so that a closing tag brings back the outer value. The kinds are independent,
// so tags of different kinds may overlap without nesting properly.
struct Style {
  int bold = 0;
  int italic = 0;
  std::vector<Color> colors;
  std::vector<float> sizes;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view Unquote(std::string_view value) {
  // The length check keeps a single quote character from serving as both ends. Mismatched quotes
  // stay in the value, which then fails to parse.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

std::optional<float> ParseSize(std::string_view value) {
  float size = 0.0f;
  auto [end, error] = host::FromChars(value.data(), value.data() + value.size(), size);
  // The number must use up the whole value, so "12px" is refused, as are zero, negative and
  // non-finite sizes.
  if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(size) || size <= 0.0f)
    return std::nullopt;
  return size;
}

void Append(std::vector<TextRun>& runs, std::string_view text, const Style& style) {
  if (text.empty()) return;
  TextRun run;
  run.bold = style.bold > 0;
  run.italic = style.italic > 0;
  if (!style.colors.empty()) run.color = style.colors.back();
  if (!style.sizes.empty()) run.size = style.sizes.back();
  // Text in the same style as the last run extends it, so two adjacent bold pieces become one run.
  if (!runs.empty() && runs.back().bold == run.bold && runs.back().italic == run.italic &&
      runs.back().color == run.color && runs.back().size == run.size) {
    runs.back().text += text;
    return;
  }
  run.text = std::string(text);
  runs.push_back(std::move(run));
}

// Applies the tag `inside` (the text between the angle brackets); false when it is not a tag.
bool ApplyTag(std::string_view inside, Style& style) {
  // Names must match exactly: upper case or a space inside the brackets makes the tag plain text.
  if (inside == "b") return ++style.bold, true;
  if (inside == "i") return ++style.italic, true;
  // A closing tag with nothing open returns false and changes nothing, so the depth cannot drop
  // below zero.
  if (inside == "/b") return style.bold > 0 ? (--style.bold, true) : false;
  if (inside == "/i") return style.italic > 0 ? (--style.italic, true) : false;
  if (inside == "/color") return style.colors.empty() ? false : (style.colors.pop_back(), true);
  if (inside == "/size") return style.sizes.empty() ? false : (style.sizes.pop_back(), true);
  if (inside.starts_with("color=")) {
    auto color = RichText::ParseColor(Unquote(inside.substr(6)));
    if (!color) return false;
    style.colors.push_back(*color);
    return true;
  }
  if (inside.starts_with("size=")) {
    auto size = ParseSize(Unquote(inside.substr(5)));
    if (!size) return false;
    style.sizes.push_back(*size);
    return true;
  }
  return false;
}

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
  if (!value.empty() && value.front() == '#') {
    std::string_view hex = value.substr(1);
    // Checking the digits first means the lambdas below never combine a -1.
    for (char c : hex)
      if (HexDigit(c) < 0) return std::nullopt;
    auto pair = [&](size_t i) { return static_cast<float>(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0f; };
    // Multiplying by 17 repeats the digit: 8 gives 136, the same as the pair 88.
    auto single = [&](size_t i) { return static_cast<float>(HexDigit(hex[i]) * 17) / 255.0f; };
    if (hex.size() == 3) return Color{single(0), single(1), single(2), 1.0f};
    if (hex.size() == 4) return Color{single(0), single(1), single(2), single(3)};
    if (hex.size() == 6) return Color{pair(0), pair(2), pair(4), 1.0f};
    if (hex.size() == 8) return Color{pair(0), pair(2), pair(4), pair(6)};
    return std::nullopt;
  }
  static const std::array<std::pair<std::string_view, Color>, 22> names{{
      {"aqua", {0, 1, 1, 1}},
      {"black", {0, 0, 0, 1}},
      {"blue", {0, 0, 1, 1}},
      {"brown", {0.647f, 0.165f, 0.165f, 1}},
      {"cyan", {0, 1, 1, 1}},
      {"darkblue", {0, 0, 0.627f, 1}},
      {"fuchsia", {1, 0, 1, 1}},
      {"green", {0, 0.502f, 0, 1}},
      {"grey", {0.502f, 0.502f, 0.502f, 1}},
      {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
      {"lime", {0, 1, 0, 1}},
      {"magenta", {1, 0, 1, 1}},
      {"maroon", {0.502f, 0, 0, 1}},
      {"navy", {0, 0, 0.502f, 1}},
      {"olive", {0.502f, 0.502f, 0, 1}},
      {"orange", {1, 0.647f, 0, 1}},
      {"purple", {0.502f, 0, 0.502f, 1}},
      {"red", {1, 0, 0, 1}},
      {"silver", {0.753f, 0.753f, 0.753f, 1}},
      {"teal", {0, 0.502f, 0.502f, 1}},
      {"white", {1, 1, 1, 1}},
      {"yellow", {1, 1, 0, 1}},
  }};
  // The comparison is case-sensitive, so "Red" is not found.
  for (const auto& [name, color] : names)
    if (name == value) return color;
  if (value == "gray") return Color{0.502f, 0.502f, 0.502f, 1};
  return std::nullopt;
}

std::vector<TextRun> RichText::Parse(std::string_view text) {
  std::vector<TextRun> runs;
  Style style;
  size_t plainStart = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    size_t close = text.find('>', i + 1);
    // No later tag can close either, so the rest of the text goes to the final Append.
    if (close == std::string_view::npos) break;
    // With no further opening bracket this is npos, the largest value, so the test below fails and
    // the tag is tried.
    size_t nextOpen = text.find('<', i + 1);
    if (nextOpen < close) {  // "a < b <b>" : the first bracket is plain text
      i = nextOpen;
      continue;
    }
    // The text before the tag belongs to the old style, so it is saved before ApplyTag changes it.
    Style before = style;
    if (ApplyTag(text.substr(i + 1, close - i - 1), style)) {
      Append(runs, text.substr(plainStart, i - plainStart), before);
      plainStart = close + 1;
      i = close + 1;
    } else {
      // plainStart stays where it is, so the rejected brackets come out with the text around them.
      i = close + 1;
    }
  }
  // After a tag at the very end this view is empty and Append adds nothing.
  Append(runs, text.substr(plainStart), style);
  return runs;
}

std::string RichText::StripTags(std::string_view text) {
  std::string plain;
  for (const TextRun& run : Parse(text)) plain += run.text;
  return plain;
}

}  // namespace host
