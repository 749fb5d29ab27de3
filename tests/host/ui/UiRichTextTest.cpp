/*
 * Checks the rich text parser from two sides: the plain text left once markup is removed, and the
 * list of styled runs that the same kind of markup produces. Both work on strings alone, so no
 * engine or font is needed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/ui/RichText.h"

namespace {

TEST(UiRichText, StripTagsKeepsWhatIsShown) {
  // A tag is removed only if it is known and its value is valid; otherwise it stays as ordinary
  // text, together with its closing tag. An opening tag that is never closed is still removed,
  // while a closing tag with no opener is kept. In "1 <<b>2</b>" the first bracket is text and the
  // second starts the tag.
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      {"plain", "plain"},
      {"<b>bold</b> and <i>italic</i>", "bold and italic"},
      {"<color=#ff0000>red</color> <color=\"yellow\">sun</color>", "red sun"},
      {"<size=40><b>big</b></size>", "big"},
      {"<b>left open", "left open"},
      {"a < b and c > d", "a < b and c > d"},
      {"stray </b> close", "stray </b> close"},
      {"<u>unknown</u>", "<u>unknown</u>"},
      {"<color=nonsense>x</color>", "<color=nonsense>x</color>"},
      {"<size=-3>x</size>", "<size=-3>x</size>"},
      {"1 <<b>2</b>", "1 <2"},
      {"现在<b>不是</b>时候", "现在不是时候"},
  };
  for (const Case& c : cases) EXPECT_EQ(host::RichText::StripTags(c.text), c.shown) << c.text;
}

TEST(UiRichText, ParseGivesStyledRunsThatNest) {
  auto runs = host::RichText::Parse("a<b>b<color=#00ff0080>c<i>d</i></color></b><size=20>e</size>");
  // Stops the test here on a wrong count, since the checks below index up to 4.
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0], (host::TextRun{"a"}));
  EXPECT_EQ(runs[1], (host::TextRun{"b", true}));
  // The inner run keeps the bold of the tag around it. The colour's last two digits are alpha: hex
  // 80 is 128, so 128 / 255.
  EXPECT_EQ(runs[2], (host::TextRun{"c", true, false, host::Color{0, 1, 0, 128 / 255.0f}}));
  EXPECT_EQ(runs[3], (host::TextRun{"d", true, true, host::Color{0, 1, 0, 128 / 255.0f}}));
  // Closing the tags drops both bold and colour again, so this run carries a size only.
  EXPECT_EQ(runs[4], (host::TextRun{"e", false, false, std::nullopt, 20.0f}));
}

}  // namespace
