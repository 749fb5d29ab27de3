/*
 * Checks JsonDocument::Parse, which returns a document or, on failure, nullopt and a problem text
 * with the reason and mostly the line and column. Limits on size, nesting depth and number range
 * are tested from both sides. Problem texts must stay short even when the input is huge.
 */
#include "host/platform/JsonDocument.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "host/platform/FileReader.h"

namespace host {
namespace {

using ::testing::HasSubstr;

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonDocument, RefusesWithTheReasonAndThePlace) {
  struct Case {
    std::string text;
    std::string problem;
  };
  // In the depth case the object is level 1, so level 129 is the 128th bracket. The brackets start
  // at column 2 of the second line, which puts it at column 129.
  const Case cases[] = {
      {"", "the file is empty"},
      {" \n\t ", "the file holds only white space"},
      {"{\n  \"a\": [1, 2,,]\n}", "not valid JSON at line 2, column 14"},
      {"{\"a\":\n " + Nested(129) + "}", "nested deeper than 128 levels at line 2, column 129"},
      {"[0, 1,\n  -2.5e999]", "the number -2.5e999 at line 2, column 3 is beyond the range of double"},
      {"[" + std::string(400, '9') + "]", "the number 9999999999"},
      {"[1E+400]", "the number 1E+400 at line 1, column 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    std::string problem;
    EXPECT_EQ(JsonDocument::Parse(c.text, problem), std::nullopt);
    EXPECT_THAT(problem, HasSubstr(c.problem));
    // The 400-digit number alone would break this bound, so the message has to shorten it.
    EXPECT_LT(problem.size(), 400u);
  }
}

TEST(JsonDocument, AcceptsWhatTheLimitsAllow) {
  std::string problem;
  EXPECT_TRUE(JsonDocument::Parse(Nested(kMaxJsonDepth), problem)) << problem;
  // Brackets and number-like text inside strings do not count.
  const auto document =
      JsonDocument::Parse("{\"a\": \"" + std::string(1000, '[') + " 1e999 \\\" [\", \"b\": 1e-400}", problem);
  // Stops the test here on failure, since the next line dereferences the result.
  ASSERT_TRUE(document) << problem;
  EXPECT_EQ((*document)["b"], 0.0);  // beyond the small end reads as zero, as it always has
  // The last number is too big for a 64-bit integer but well within the range of double, so it
  // must be accepted.
  EXPECT_TRUE(JsonDocument::Parse("[1.7976931348623157e308, -1e308, 123456789012345678901234567890]", problem))
      << problem;
}

TEST(JsonDocument, DeeplyNestedInputIsRefusedWithoutRecursing) {
  // Far deeper than any stack would take: refused by the check before anything recurses.
  std::string problem;
  EXPECT_EQ(JsonDocument::Parse(std::string(2'000'000, '{'), problem), std::nullopt);
  EXPECT_THAT(problem, HasSubstr("nested deeper than 128 levels at line 1, column 129"));
}

TEST(JsonDocument, RefusesTextOverTheSizeLimit) {
  std::string problem;
  // The text is all spaces, so the size has to be checked before the test for white space, or the
  // problem would be a different one.
  EXPECT_EQ(JsonDocument::Parse(std::string(kMaxTextFileBytes + 1, ' '), problem), std::nullopt);
  EXPECT_THAT(problem, HasSubstr("larger than 16 MiB"));
}

TEST(JsonDocument, SyntaxErrorQuotesOnlyAShortExcerpt) {
  std::string problem;
  // A raw control character is not allowed inside a JSON string, so the error comes only after a
  // million characters of the same token.
  EXPECT_EQ(JsonDocument::Parse("[\"" + std::string(1'000'000, 'x') + "\x01\"]", problem), std::nullopt);
  EXPECT_THAT(problem, HasSubstr("line 1, column"));
  EXPECT_LT(problem.size(), 400u);
}

}  // namespace
}  // namespace host
