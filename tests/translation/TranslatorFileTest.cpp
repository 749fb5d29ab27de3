/*
 * Checks how the text of a language file is split into lines and written back. Reading splits at
 * line breaks, drops empty lines and turns escaped breaks into real ones, and writing does the
 * reverse, so that a text with several lines fits on one line of the file.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "translation/TranslatorFile.h"

namespace {

using Lines = std::vector<std::string>;

struct ReadCase {
  const char* name;
  std::string text;
  Lines lines;
};

class TranslatorFileReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TranslatorFileReads, GivesTheLines) {
  EXPECT_EQ(TranslatorFile::FromString(GetParam().text).Lines(), GetParam().lines);
}

// In the escape cases the file holds a backslash and a letter, not a break, so the text stays one
// entry and gets its break after splitting. A line of spaces is not blank and is kept, since
// dropping it would shift the pairing of later lines.
INSTANTIATE_TEST_SUITE_P(
    Cases, TranslatorFileReads,
    ::testing::Values(ReadCase{"CrLf", "Open\r\nClose\r\n", {"Open", "Close"}},
                      ReadCase{"Lf", "Open\nClose\n", {"Open", "Close"}},
                      ReadCase{"Cr", "Open\rClose", {"Open", "Close"}},
                      ReadCase{"BlankLinesAnywhere", "\n\nOpen\n\n\r\nClose\n\n\n", {"Open", "Close"}},
                      ReadCase{"SpacesLineKept", "Open\n   \nClose", {"Open", "   ", "Close"}},
                      ReadCase{"EscapedLineFeed", "Line one\\nLine two", {"Line one\nLine two"}},
                      ReadCase{"EscapedCarriageReturn", "a\\r\\nb", {"a\r\nb"}},
                      ReadCase{"BackslashWithoutEscape", "C:\\path", {"C:\\path"}},
                      ReadCase{"Chinese", "开门\n关门", {"开门", "关门"}}, ReadCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty optional stands for a file that does not exist.
TEST(TranslatorFile, MissingFileHasNoLinesAndWritesEmpty) {
  TranslatorFile file = TranslatorFile::FromString(std::optional<std::string>());
  EXPECT_TRUE(file.Lines().empty());
  EXPECT_EQ(file.ToString(), "");
}

// Lines are joined without a break after the last one.
TEST(TranslatorFile, WritesBreaksAsEscapesAndReadsThemBack) {
  TranslatorFile file({"first\nsecond", "cr\r\nlf", "plain"});
  EXPECT_EQ(file.ToString(), "first\\nsecond\ncr\\r\\nlf\nplain");
  EXPECT_EQ(TranslatorFile::FromString(file.ToString()).Lines(), file.Lines());
}

}  // namespace
