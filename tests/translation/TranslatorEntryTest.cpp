/*
 * Checks how a key file and a language file become pairs of source text and translation, and what
 * is logged when a file cannot be used. The tests write real files into a temporary content
 * folder, and Read walks the range that Link returns, copying each key and value. The files are
 * read when a pass over the range starts, so they can be changed between passes. Two logs are kept
 * apart in the warning tests: the resource folder writes to one and the check of the files to the
 * other.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "host/platform/Logger.h"
#include "host/platform/ResourceFolder.h"
#include "translation/TranslationFixtures.h"
#include "translation/TranslatorEntry.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Running the loop is what reads the files and writes the warnings, so tests that want only the
// log call this and drop the result.
Pairs Read(const host::ResourceFolder& folder, host::Logger& log, LanguageFileType type = LanguageFileType::Chinese) {
  Pairs pairs;
  for (const TranslatorEntry& entry : TranslatorEntry::Link(folder, type, log))
    pairs.emplace_back(entry.key, entry.value);
  return pairs;
}

// `a` and `b` share a key but not a value, so they count as one entry, and the set of three holds
// two. Equal entries need equal hashes, or the set could keep both. A null pointer sorts before an
// entry.
TEST(TranslatorEntry, EqualityHashAndOrderFollowTheKeyOnly) {
  const TranslatorEntry a("Open", "打开");
  const TranslatorEntry b("Open", "开");
  const TranslatorEntry c("open", "打开");
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(std::hash<TranslatorEntry>()(a), std::hash<TranslatorEntry>()(b));
  EXPECT_EQ(std::unordered_set<TranslatorEntry>({a, b, c}).size(), 2u);
  EXPECT_LT(a, c);  // ordinal: 'O' before 'o'
  EXPECT_EQ(a.CompareTo(&a), 0);
  EXPECT_GT(a.CompareTo(nullptr), 0);
  EXPECT_LT(a.CompareTo(&c), 0);
}

TEST(TranslatorEntry, HasTranslationNeedsMoreThanWhiteSpace) {
  EXPECT_TRUE(TranslatorEntry("Open", "打开").HasTranslation());
  EXPECT_FALSE(TranslatorEntry("Open", "").HasTranslation());
  EXPECT_FALSE(TranslatorEntry("Open", " \t ").HasTranslation());
}

// `folder` is built from `content` and `log`, so it must stay declared after them: members are
// constructed in order of declaration.
class TranslatorEntryLink : public ::testing::Test {
 protected:
  TranslatorEntryLink() {
    log.SetEcho(false);
    log.SetCapture(true);
  }
  translation_testing::Content content;
  host::Logger log;
  host::ResourceFolder folder{content.Root() / "Resources", log};
};

// The blank lines stand at different places in the two files, after the first key and after the
// second value. Pairing still works because they are dropped before lines are counted. The byte
// order mark must not end up in the first value.
TEST_F(TranslatorEntryLink, PairsLinesByNumberWithBlankLinesSkipped) {
  content.WriteLanguage("Open\r\n\r\nClose\r\nLocked\r\n", "\xEF\xBB\xBF打开\n关闭\n\n锁着\n");
  EXPECT_EQ(Read(folder, log), (Pairs{{"Open", "打开"}, {"Close", "关闭"}, {"Locked", "锁着"}}));
}

// The key file sets the number of pairs: three keys with one value give two empty values, and one
// key with three values gives one pair.
TEST_F(TranslatorEntryLink, ShorterValuesFileGivesEmptyValuesLongerOneIsCut) {
  content.WriteLanguage("A\nB\nC", "一");
  EXPECT_EQ(Read(folder, log), (Pairs{{"A", "一"}, {"B", ""}, {"C", ""}}));
  content.WriteLanguage("A", "一\n二\n三");
  EXPECT_EQ(Read(folder, log), (Pairs{{"A", "一"}}));
}

TEST_F(TranslatorEntryLink, MissingFilesReadAsEmpty) {
  EXPECT_TRUE(Read(folder, log).empty());
  content.Write("Resources/Translation_Key.txt", "A\nB");
  EXPECT_EQ(Read(folder, log), (Pairs{{"A", ""}, {"B", ""}}));
}

// `entries` is made once and begin() is called twice. The second call sees "Eh", so nothing read
// by the first pass may be kept for the next.
TEST_F(TranslatorEntryLink, EachPassReadsTheFilesAgainAndOtherLanguagesPairToo) {
  content.WriteLanguage("A", "一");
  content.Write("Resources/Translation_English.txt", "Ay");
  auto entries = TranslatorEntry::Link(folder, LanguageFileType::English, log);
  EXPECT_EQ(entries.begin()->value, "Ay");
  content.Write("Resources/Translation_English.txt", "Eh");
  EXPECT_EQ(entries.begin()->value, "Eh");
}

// The pass tells what makes a file unusable in the log it is given.
class TranslatorEntryWarnings : public TranslatorEntryLink {
 protected:
  // `checks` is separate from `log`, which the folder writes to, so Warnings() returns only what
  // the pass over the entries reports.
  TranslatorEntryWarnings() {
    checks.SetEcho(false);
    checks.SetCapture(true);
  }
  std::vector<std::string> Warnings() const {
    std::vector<std::string> texts;
    for (const host::LogLine& line : checks.Captured())
      if (line.level == host::LogLevel::Warning) texts.push_back(line.text);
    return texts;
  }
  // Where the check of the files writes (the translation layer's log in the game).
  host::Logger checks;
};

TEST_F(TranslatorEntryWarnings, UnusableFilesAreToldNamingTheFileAndTheLines) {
  const std::string keys = (content.Root() / "Resources/Translation_Key").string();
  const std::string chinese = (content.Root() / "Resources/Translation_Chinese").string();
  struct Case {
    std::string keyText;
    std::string valuesText;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"A\nB", "一\n二", {}},
      {"A\nB\nC",
       "一",
       {"language file '" + chinese + "' has 1 line, fewer than the 3 of the key file '" + keys +
        "'; the last 2 texts have no translation"}},
      {"A\nB",
       std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
       {"language file '" + chinese + "' holds binary data (a NUL byte on line 3); its 4 lines will show as garbage"}},
      {"A\nB",
       "\xe4\xb8\x80\n\xb6\xfe\xc8\xfd",
       {"language file '" + chinese + "' is not UTF-8 text (line 2); its 2 lines will show as garbage"}},
      {"Caf\xe9\nB",
       "一\n二",
       {"language file '" + keys + "' is not UTF-8 text (line 1); its 2 lines will show as garbage"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.valuesText);
    // The log keeps lines from earlier cases, so without this a case would also see the warnings
    // of those before it.
    checks.ClearCaptured();
    content.WriteLanguage(c.keyText, c.valuesText);
    Read(folder, checks);
    EXPECT_EQ(Warnings(), c.warnings);
  }
  // Missing values are as the files say: nothing to warn about.
  content.Write("Resources/Translation_Key.txt", "A\nB");
  std::filesystem::remove(content.Root() / "Resources/Translation_Chinese.txt");
  checks.ClearCaptured();
  Read(folder, checks);
  EXPECT_TRUE(Warnings().empty());
}

// The folder itself reports this, so the warning is in `log` and not in `checks`. Exactly one line
// also means that one pass looks up the values file once. The keys still come through, with empty
// values.
TEST_F(TranslatorEntryWarnings, AFolderInPlaceOfAFileIsTold) {
  content.Write("Resources/Translation_Key.txt", "A\nB");
  std::filesystem::create_directories(content.Root() / "Resources/Translation_Chinese.txt");
  EXPECT_EQ(Read(folder, checks), (Pairs{{"A", ""}, {"B", ""}}));
  const auto lines = log.Captured();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, host::LogLevel::Warning);
  EXPECT_NE(lines[0].text.find("Translation_Chinese.txt' is not a regular file (a folder)"), std::string::npos);
}

}  // namespace
