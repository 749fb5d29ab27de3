#include <gtest/gtest.h>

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

Pairs Read(const host::ResourceFolder& folder, LanguageFileType type = LanguageFileType::Chinese) {
  Pairs pairs;
  for (const TranslatorEntry& entry : TranslatorEntry::Link(folder, type)) pairs.emplace_back(entry.key, entry.value);
  return pairs;
}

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

class TranslatorEntryLink : public ::testing::Test {
 protected:
  TranslatorEntryLink() { log.SetEcho(false); }
  translation_testing::Content content;
  host::Logger log;
  host::ResourceFolder folder{content.Root() / "Resources", log};
};

TEST_F(TranslatorEntryLink, PairsLinesByNumberWithBlankLinesSkipped) {
  content.WriteLanguage("Open\r\n\r\nClose\r\nLocked\r\n", "\xEF\xBB\xBF打开\n关闭\n\n锁着\n");
  EXPECT_EQ(Read(folder), (Pairs{{"Open", "打开"}, {"Close", "关闭"}, {"Locked", "锁着"}}));
}

TEST_F(TranslatorEntryLink, ShorterValuesFileGivesEmptyValuesLongerOneIsCut) {
  content.WriteLanguage("A\nB\nC", "一");
  EXPECT_EQ(Read(folder), (Pairs{{"A", "一"}, {"B", ""}, {"C", ""}}));
  content.WriteLanguage("A", "一\n二\n三");
  EXPECT_EQ(Read(folder), (Pairs{{"A", "一"}}));
}

TEST_F(TranslatorEntryLink, MissingFilesReadAsEmpty) {
  EXPECT_TRUE(Read(folder).empty());
  content.Write("Resources/Translation_Key.txt", "A\nB");
  EXPECT_EQ(Read(folder), (Pairs{{"A", ""}, {"B", ""}}));
}

TEST_F(TranslatorEntryLink, EachPassReadsTheFilesAgainAndOtherLanguagesPairToo) {
  content.WriteLanguage("A", "一");
  content.Write("Resources/Translation_English.txt", "Ay");
  auto entries = TranslatorEntry::Link(folder, LanguageFileType::English);
  EXPECT_EQ(entries.begin()->value, "Ay");
  content.Write("Resources/Translation_English.txt", "Eh");
  EXPECT_EQ(entries.begin()->value, "Eh");
}

}  // namespace
