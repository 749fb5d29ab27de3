/*
 * Checks which rows of type and member path the translator configuration accepts, and the exact
 * message it refuses the others with. Most tests go through Refusal, which builds a configuration
 * from the rows, a language type and marked static members, and turns the exception into a string
 * that can be compared. The paths are resolved against the registered probe types, so the expected
 * messages depend on their registered names. The last tests keep a configuration and look at its
 * rows, its filter and the table the manager ships with.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/player/Interactable.h"
#include "host/platform/Logger.h"
#include "host/registry/TypeOf.h"
#include "host/ui/Text.h"
#include "host/ui/TextMesh.h"
#include "translation/DataAsset.h"
#include "translation/TranslationFixtures.h"
#include "translation/TranslatorConfig.h"
#include "translation/TranslatorManager.h"
#include "translation/registry/MemberRegistry.h"

namespace {

using translation_testing::Probe;
using Rows = std::vector<TranslatorConfig::Row>;

// The message the configuration is refused with, or "" when it is accepted. Warnings go to `log`
// (to a quiet log of its own when none is given).
std::string Refusal(const Rows& rows, LanguageFileType type = LanguageFileType::Chinese,
                    const std::vector<const host::MemberInfo*>& marked = {}, host::Logger* log = nullptr) {
  // Declared outside the try block so that it outlives the configuration, which is handed the
  // logger by reference or pointer in either case.
  host::Logger quiet;
  quiet.SetEcho(false);
  // Only std::invalid_argument counts as a refusal. Another exception type leaves the function and
  // fails the test instead of passing as a message.
  try {
    // The object is dropped at once, since the rules are checked while it is being constructed.
    TranslatorConfig config(rows, type, marked, log ? *log : quiet);
  } catch (const std::invalid_argument& error) {
    return error.what();
  }
  return "";
}

const host::TypeInfo* ProbeType() { return &host::TypeOf<Probe>(); }

// One path on Probe with the message it must give. An empty message means that the path is
// accepted.
struct RuleCase {
  const char* name;
  std::string path;
  std::string message;
};

class TranslatorConfigRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(TranslatorConfigRules, RefusesWithTheRuleMessage) {
  EXPECT_EQ(Refusal({{ProbeType(), GetParam().path}}), GetParam().message);
}

// Each path is walked segment by segment from Probe. For "lines.[].Length", `lines` is a vector of
// strings, "[]" steps to a string, and Length is found there but is a read-only int, so the
// message names "int Length". A path has to end on a string: "lines" stops at the array and
// "count" at a number, and both are refused. "[]" steps into arrays and lists, "{}" into maps. The
// case name becomes part of the test name, so it must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Paths, TranslatorConfigRules,
    ::testing::Values(RuleCase{"EndsWithDot", "text.", "非法路径:text."},
                      RuleCase{"TwoDots", "lines..[]", "非法路径:lines..[]"},
                      RuleCase{"SegmentOfSpaces", "lines.  ", "非法路径:lines.  "},
                      RuleCase{"EmptyPathOnComponent", "", "非法类型:TranslationProbe"},
                      RuleCase{"ArrayWithoutIter", "lines", "不合规范的 lines"},
                      RuleCase{"MemberPastString", "lines.[].Foo", "找不到string的Foo"},
                      RuleCase{"ReadOnlyPropertyOfString", "lines.[].Length", "不可读写的property:int Length"},
                      RuleCase{"MissingMember", "missing", "找不到TranslationProbe的missing"},
                      RuleCase{"ReadOnlyProperty", "ReadOnly", "不可读写的property:string ReadOnly"},
                      RuleCase{"ConstantField", "fixed", "不可读写的field:string fixed"},
                      RuleCase{"Method", "Poke", "不合规范的使用 :void Poke"},
                      RuleCase{"IterOnNumber", "count.[]", "不支持的迭代器类型:int"},
                      RuleCase{"IterOnString", "text.[]", "不支持的迭代器类型:string"},
                      RuleCase{"KVOnString", "text.{}", "不支持非泛型的字典:string"},
                      RuleCase{"KVOnList", "names.{}", "不支持非泛型的字典:List<string>"},
                      RuleCase{"EndsOnNumber", "count", "不合规范的 count"}, RuleCase{"StringField", "text", ""},
                      RuleCase{"ArrayElements", "lines.[]", ""}, RuleCase{"GridElements", "grid.[]", ""},
                      RuleCase{"ListElements", "names.[]", ""}, RuleCase{"ObjectsInList", "nodes.[].label", ""},
                      RuleCase{"DictionaryValues", "phrases.{}", ""},
                      RuleCase{"ObjectsInDictionary", "nodesByName.{}.label", ""},
                      RuleCase{"ThroughObject", "node.next.label", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The same valid row is used throughout, so only the language type can decide the outcome.
TEST(TranslatorConfig, RefusesKeyAndAssetsAsTheLanguage) {
  const Rows rows{{ProbeType(), "text"}};
  EXPECT_EQ(Refusal(rows, LanguageFileType::Key), "非法的文件类型 Key");
  EXPECT_EQ(Refusal(rows, LanguageFileType::Assets), "非法的文件类型 Assets");
  EXPECT_EQ(Refusal(rows, LanguageFileType::English), "");
}

// In the second check the bad path stands in the first row, yet the TextMesh in the second row is
// reported. The type check therefore runs over the rows before a path is resolved.
TEST(TranslatorConfig, RefusesTheTextMeshBeforeLookingAtPaths) {
  EXPECT_EQ(Refusal({{ProbeType(), "text"}, {&host::TypeOf<host::TextMesh>(), "missing"}}), "Invalid type of TextMesh");
  EXPECT_EQ(Refusal({{ProbeType(), "missing"}, {&host::TypeOf<host::TextMesh>(), "text"}}), "Invalid type of TextMesh");
  EXPECT_EQ(Refusal({{&host::TypeOf<host::Text>(), "text"}}), "");
}

// With two bad rows the earlier one is reported: "missing" in row two hides "fixed" in row three.
// The language type is checked before the rows, so Key wins over a bad path.
TEST(TranslatorConfig, FirstFailedRuleWins) {
  EXPECT_EQ(Refusal({{ProbeType(), "text"}, {ProbeType(), "missing"}, {ProbeType(), "fixed"}}),
            "找不到TranslationProbe的missing");
  EXPECT_EQ(Refusal({{ProbeType(), "missing"}}, LanguageFileType::Key), "非法的文件类型 Key");
  EXPECT_EQ(Refusal({{nullptr, "text"}}), "type is not null");
}

// Of the three segments, "frame" starts on the component and gives no warning, "inner" starts on
// ProbeFrame and "caption" on ProbeCaption. That makes two warnings, in path order, and the path
// is still accepted.
TEST(TranslatorConfig, ValueTypeWarningOncePerPieceStartingOnAValue) {
  host::Logger log;
  log.SetEcho(false);
  log.SetCapture(true);
  EXPECT_EQ(Refusal({{ProbeType(), "frame.inner.caption"}}, LanguageFileType::Chinese, {}, &log), "");
  const std::vector<host::LogLine> expected{
      {host::LogLevel::Warning, "TranslationProbeFrame 为值类型或结构体,可能导致翻译不生效"},
      {host::LogLevel::Warning, "TranslationProbeCaption 为值类型或结构体,可能导致翻译不生效"},
  };
  EXPECT_EQ(log.Captured(), expected);
}

// The row passed along is valid, so the refusal can come only from the marked member.
TEST(TranslatorConfig, MarkedStaticMembersFollowTheirOwnRules) {
  const auto& type = host::TypeOf<translation_testing::ProbeBadStatics>();
  auto refusalOf = [&](const char* name) {
    return Refusal({{ProbeType(), "text"}}, LanguageFileType::Chinese, {type.FindMember(name)});
  };
  EXPECT_EQ(refusalOf("Motto"), "不可读写的field :string Motto");
  EXPECT_EQ(refusalOf("Banner"), "不可读写的property :string Banner");
  EXPECT_EQ(refusalOf("Ping"), "不合规范的使用 :void Ping");
  EXPECT_EQ(refusalOf("count"), "非法类型:int");
  // The mark sits on a constant, a static property, a method and a static field, and the registry
  // must find all four.
  EXPECT_EQ(MemberRegistry::StaticMembersMarked(translation_testing::ProbeBadStatics::kMark).size(), 4u);
}

TEST(TranslatorConfig, KeepsACopyOfTheRowsAndFiltersByBaseType) {
  Rows rows{{ProbeType(), "text"}, {&host::TypeOf<Interactable>(), "hoverMessage"}, {ProbeType(), "lines.[]"}};
  host::Logger log;
  log.SetEcho(false);
  TranslatorConfig config(rows, LanguageFileType::English, log);
  // Emptying the caller's vector shows that the configuration holds rows of its own.
  rows.clear();
  ASSERT_EQ(config.Type2TokenPath().size(), 3u);
  EXPECT_EQ(config.Type(), LanguageFileType::English);
  EXPECT_EQ(config.FilterWith<Probe>(), (Rows{{ProbeType(), "text"}, {ProbeType(), "lines.[]"}}));
  // Filtering takes derived types too: Probe and Interactable are both components, so all three
  // rows remain.
  EXPECT_EQ(config.FilterWith<host::Component>().size(), 3u);
  EXPECT_TRUE(config.FilterWith<DataAsset>().empty());
  EXPECT_THROW(
      {
        try {
          config.FilterWith(nullptr);
        } catch (const std::invalid_argument& error) {
          EXPECT_STREQ(error.what(), "type is not null");
          // Thrown again so that the outer EXPECT_THROW still sees the exception after its message
          // has been compared.
          throw;
        }
      },
      std::invalid_argument);
}

TEST(TranslatorConfig, ShippedTableHasTheRowsInOrderAndPassesWithoutWarning) {
  host::Logger log;
  log.SetEcho(false);
  log.SetCapture(true);
  // No engine is attached and Init is not called, so the table must be ready once the manager is
  // constructed. Capture is switched on before that, or a warning from the constructor would be
  // missed.
  const TranslatorManager manager(log);
  const TranslatorConfig& config = manager.Config();
  EXPECT_TRUE(log.Captured().empty());
  EXPECT_EQ(config.Type(), LanguageFileType::Chinese);
  std::vector<std::string> rows;
  for (const auto& [type, path] : config.FilterWith<host::Component>()) rows.push_back(type->Name() + " " + path);
  const std::vector<std::string> expected{
      "Text text",
      "Text text",
      "Interactable hoverMessage",
      "Interactable hoverMessage1",
      "Interactable interactMessage",
      "Stew earlyText",
      "Stew pigPileText",
      "Door lockedMessage",
      "GraveManager visitMessages.[]",
      "GraveManager desecrationMessage",
      "GravePile investigateMessage",
      "GravePile investigateMessage2",
      "LanternPickup cantPickUpMessage",
      "PigGore lookText",
      "PigGore earlyText",
      "Treasure glockInspectMessage",
      "Treasure glockPickupMessage",
  };
  EXPECT_EQ(rows, expected);
  // The list above comes from the component filter. Equal sizes prove that the table has no
  // further row for a type that is not a component.
  EXPECT_EQ(config.Type2TokenPath().size(), expected.size());
}

}  // namespace
