// Line breaking of the UI's text layout with the game's Chinese font (no window needed: the glyph
// table is built on the CPU).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <imgui.h>

#include "host/ui/draw/FontFinder.h"
#include "host/ui/draw/UiTextLayout.h"

namespace {

using host::UiTextLayout;

class UiTextLayoutBreaks : public ::testing::Test {
 protected:
  void SetUp() override {
    context_ = ImGui::CreateContext();
    auto font = host::FontFinder::ForLanguage("zh-cn");
    if (!font) GTEST_SKIP() << "no Chinese font (Debian package fonts-wqy-microhei)";
    ImFontGlyphRangesBuilder builder;
    for (const std::string& text : Texts()) builder.AddText(text.c_str());
    builder.BuildRanges(&ranges_);
    ImFontConfig config;
    config.FontNo = font->faceIndex;
    ImGuiIO& io = ImGui::GetIO();
    font_ = io.Fonts->AddFontFromFileTTF(font->path.c_str(), 40.0f, &config, ranges_.Data);
    ASSERT_NE(font_, nullptr);
    ASSERT_TRUE(io.Fonts->Build());
  }
  void TearDown() override { ImGui::DestroyContext(context_); }

  static std::vector<std::string> Texts() {
    return {
        // The day-1 letter, whose last full stop used to wrap alone onto a line.
        "亲爱的哥哥：\n\n听说玛丽和孩子们的事，我们非常难过。全镇的人都在为你祈祷。等收完庄稼就来看看我们吧。你不该一个"
        "人待在那里。\n\n你的妹妹\n艾达",
        "一幅蜡笔画，出自孩子之手：\n\n我们的房子，妈妈、爸爸、我和山姆手拉着手。\n\n房子后面，比屋顶还高的，是一直盯着"
        "我们的猪人。",
        "他说：「我们明天（也许后天）再来《农场》看看。」好吗？",
    };
  }

  // The lines of `text` laid out `columns` characters of `size` wide, as strings.
  std::vector<std::u32string> Lines(const std::string& text, float wrapWidth) {
    UiTextLayout::Style style;
    style.size = 38.0f;
    style.wrapWidth = wrapWidth;
    const UiTextLayout::Result laid = UiTextLayout::Layout(*font_, text, style);
    std::map<float, std::u32string> rows;
    for (const UiTextLayout::Glyph& glyph : laid.glyphs)
      rows[glyph.position.y] += static_cast<char32_t>(glyph.codepoint);
    std::vector<std::u32string> lines;
    for (auto& [y, line] : rows) lines.push_back(line);
    return lines;
  }

  ImGuiContext* context_ = nullptr;
  ImVector<ImWchar> ranges_;
  ImFont* font_ = nullptr;
};

TEST_F(UiTextLayoutBreaks, ClosingPunctuationNeverStartsALineAndOpeningBracketsNeverEndOne) {
  const std::u32string closing = U"。，、！？；：」』）》";
  const std::u32string opening = U"「『（《";
  for (const std::string& text : Texts())
    for (float width = 38.0f * 4; width <= 38.0f * 24; width += 19.0f)
      for (const std::u32string& line : Lines(text, width)) {
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(closing.find(line.front()), std::u32string::npos)
            << "width " << width << ": a line starts with a closing mark";
        EXPECT_EQ(opening.find(line.back()), std::u32string::npos)
            << "width " << width << ": a line ends with an opening bracket";
      }
}

TEST_F(UiTextLayoutBreaks, TheLettersLastFullStopTravelsWithItsCharacter) {
  // The width of the note's text box (980 - 140 canvas units) at the note's size.
  for (const std::u32string& line : Lines(Texts()[0], 840.0f)) EXPECT_GT(line.size(), 1u);
}

}  // namespace
