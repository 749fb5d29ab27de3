/*
 * Checks whether a font can draw every character of a text, using fonts installed on the machine,
 * and that the reported problem names the missing character or the unreadable file.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/ui/draw/FontCoverage.h"
#include "host/ui/draw/FontFinder.h"

namespace {

TEST(FontCoverage, TheChineseFontDrawsChineseAndALatinFontDoesNot) {
  const auto chinese = host::FontFinder::ForLanguage("zh-cn");
  ASSERT_TRUE(chinese) << "fonts-wqy-microhei is not installed";
  EXPECT_TRUE(host::FontCoverage::Covers(*chinese, "选项 第 1 天"));
  std::string problem;
  EXPECT_FALSE(
      host::FontCoverage::Covers({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0}, "Day 1 第", &problem));
  EXPECT_NE(problem.find("第"), std::string::npos) << problem;
  EXPECT_FALSE(host::FontCoverage::Covers({"/no/such/font.ttf", 0}, "a", &problem));
  EXPECT_NE(problem.find("/no/such/font.ttf"), std::string::npos);
  // An empty font reference is refused as well, and the problem argument may be left out.
  EXPECT_FALSE(host::FontCoverage::Covers({}, "a"));
}

}  // namespace
