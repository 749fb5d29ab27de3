/*
 * Checks the helpers that turn text and JSON of any size into short printable excerpts, and those
 * that find where a string stops being valid UTF-8. The cases concentrate on control bytes, broken
 * sequences, cuts inside a character and very deep or wide JSON.
 */
#include "host/platform/TextExcerpt.h"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

namespace host {
namespace {

TEST(TextExcerpt, CutsFirstThenEscapes) {
  struct Case {
    std::string text;
    std::size_t limit;
    std::string shown;
  };
  // The limit counts bytes. Each Chinese character takes three, so a limit of 7 has room for two,
  // and the cut falls back to byte 6. The text with a NUL is given its length, as it would
  // otherwise end at that byte.
  const Case cases[] = {
      {"plain", 60, "plain"},
      {"tab\tand\nline", 60, "tab\\x09and\\x0aline"},
      {std::string("nul\0byte", 8), 60, "nul\\x00byte"},
      {"bad \xff\xfe utf-8 \xc3\x28", 60, "bad \\xff\\xfe utf-8 \\xc3("},
      {"农夫的猪", 60, "农夫的猪"},
      {"农夫的猪", 7, "农夫..."},  // never half a character
      {std::string(100, 'a'), 10, "aaaaaaaaaa..."},
      {"\x7f", 60, "\\x7f"},
      {"\xed\xa0\x80", 60, "\\xed\\xa0\\x80"},  // a surrogate is not UTF-8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(Excerpt(c.text, c.limit), c.shown);
  }
  // With the third argument true, newlines and tabs stay as they are while other control bytes are
  // still escaped.
  EXPECT_EQ(Excerpt("a\nb\tc\x01", 60, true), "a\nb\tc\\x01");
}

TEST(TextExcerpt, Utf8CheckFindsTheFirstBadByte) {
  EXPECT_TRUE(IsUtf8("门 gate 🐖"));
  EXPECT_FALSE(IsUtf8("gate \xe9"));
  EXPECT_EQ(Utf8PrefixLength("ok\xc0\xaf"), 2u);        // an overlong form
  EXPECT_EQ(Utf8PrefixLength("\xf4\x90\x80\x80"), 0u);  // past U+10FFFF
}

TEST(TextExcerpt, JsonExcerptWritesOnlyWhatItShows) {
  EXPECT_EQ(JsonExcerpt(nlohmann::json::parse(R"({"a": [1, true, null], "b": "x"})")),
            R"({"a":[1,true,null],"b":"x"})");
  EXPECT_EQ(JsonExcerpt(nlohmann::json("line\nbreak")), "\"line\\x0abreak\"");
  // The opening quote counts towards the limit: 8 leaves room for it and seven letters.
  EXPECT_EQ(JsonExcerpt(nlohmann::json(std::string(1000, 'z')), 8), "\"zzzzzzz...");

  // A value nested far deeper than a recursive writer's stack would take.
  nlohmann::json deep = nlohmann::json::array();
  // Walks down to the innermost array, so building the nesting needs no recursion.
  nlohmann::json* inner = &deep;
  for (int i = 0; i < 200000; ++i) {
    inner->push_back(nlohmann::json::array());
    inner = &inner->back();
  }
  EXPECT_EQ(JsonExcerpt(deep, 12), "[[[[[[[[[[[[...");
  nlohmann::json wide = nlohmann::json::array();
  for (int i = 0; i < 100000; ++i) wide.push_back(i);
  EXPECT_EQ(JsonExcerpt(wide, 10), "[0,1,2,3,4...");
}

}  // namespace
}  // namespace host
