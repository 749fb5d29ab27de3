/*
 * Runs the translation manager against a real engine, resource folder and temporary content, from
 * start-up to translated statics, scenes and prefab templates. The fixture attaches the manager to
 * the engine and writes the language files, and each test then calls Init, which reads them, makes
 * the translators and raises events on the way. Files and subscribers must therefore be in place
 * before Init. Other tests cover text lookup, the trimming of spaces, failures during start-up,
 * engines that each have their own manager, and the asset list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "host/AssetStore.h"
#include "host/Engine.h"
#include "host/SceneCatalog.h"
#include "host/TemplateStore.h"
#include "host/platform/Logger.h"
#include "host/platform/ResourceFolder.h"
#include "host/ui/Text.h"
#include "translation/DataAssetProcessor.h"
#include "translation/Scene.h"
#include "translation/SceneObjectProcessor.h"
#include "translation/SceneProcessor.h"
#include "translation/StaticRegionProcessor.h"
#include "translation/TranslationAssets.h"
#include "translation/TranslationFixtures.h"
#include "translation/TranslatorManager.h"
#include "translation/TranslatorUtils.h"

namespace {

using translation_testing::ProbeStatics;

class TranslatorManagerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    log.SetEcho(false);
    log.SetCapture(true);
    engine.AttachResources(&resources);
    engine.SetSceneCatalog(std::make_shared<host::SceneCatalog>(content.Root()));
    manager.Attach(engine);
    // Seven keys stand against six values, so "No value" has no partner. "Repeat" stands twice
    // with different values to show which one wins.
    content.WriteLanguage("Open the door\nLocked\nRepeat\nRepeat\nMain Menu\nThanks\nNo value\n",
                          "开门\n锁着\n第一\n第二\n主菜单\n谢谢\n");
  }

  // Records the events of `watched` (the fixture's manager unless given) in `events`.
  void Watch(TranslatorManager* watched = nullptr) {
    // The handlers append to the fixture's `events`, so a watched manager must not raise events
    // after the fixture is gone.
    TranslatorManager& target = watched ? *watched : manager;
    target.OnTranslatorInitStart.Add([this] { events.push_back("start"); });
    target.OnTranslatorLoaded.Add([this] { events.push_back("loaded"); });
    target.OnTranslatorInitEnd.Add([this] { events.push_back("end"); });
  }

  // The order matters: `resources` needs `content` and `log`, and the handlers of `manager` write
  // to `events`. Members are destroyed in reverse, so what is used by others goes last.
  translation_testing::Content content;
  host::Logger log;
  host::ResourceFolder resources{content.Root() / "Resources", log};
  std::vector<std::string> events;
  // Made before the engine and destroyed after it, as the game's services are.
  TranslatorManager manager{log};
  host::Engine engine{log};
};

struct LookupCase {
  const char* name;
  std::string source;
  std::string expected;
};

class TranslatorManagerGetString : public TranslatorManagerFixture, public ::testing::WithParamInterface<LookupCase> {};

// The lookup is made through the manager and through the helper, which must agree.
TEST_P(TranslatorManagerGetString, Translates) {
  manager.Init();
  EXPECT_EQ(manager.GetString(GetParam().source), GetParam().expected);
  EXPECT_EQ(TranslatorUtils::Translate(manager, GetParam().source), GetParam().expected);
}

// Spaces are cut before the lookup and put back around a translation: "  Open the door " loses 2
// and 1, finds its entry and returns with 2 and 1. Without an entry the trimmed text comes back,
// so "  Unknown text   " loses its spaces. A tab is not trimmed, so "\tLocked" finds no key and
// stays as it is. A key without a value line does have an entry, and its translation is the empty
// string.
INSTANTIATE_TEST_SUITE_P(Cases, TranslatorManagerGetString,
                         ::testing::Values(LookupCase{"Exact", "Locked", "锁着"},
                                           LookupCase{"SpacesPutBack", "  Open the door ", "  开门 "},
                                           LookupCase{"NoEntryLosesSpaces", "  Unknown text   ", "Unknown text"},
                                           LookupCase{"LeadingTabIsKept", "\tLocked", "\tLocked"},
                                           LookupCase{"CaseSensitive", "locked", "locked"}, LookupCase{"Empty", "", ""},
                                           LookupCase{"SpacesOnly", "    ", "    "},
                                           LookupCase{"TabsOnly", "\t\t", "\t\t"},
                                           LookupCase{"FirstOfRepeatedKeysWins", "Repeat", "第一"},
                                           LookupCase{"KeyWithoutPartnerLine", "No value", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TrimCase {
  const char* name;
  std::string source;
  std::string trimmed;
  int l;
  int r;
};

class TranslatorUtilsTrimSpace : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TranslatorUtilsTrimSpace, CutsSpacesOnly) {
  // Both start at -1, so an expected 0 proves that the function set them.
  int l = -1;
  int r = -1;
  EXPECT_EQ(TranslatorUtils::TrimSpace(GetParam().source, l, r), GetParam().trimmed);
  EXPECT_EQ(l, GetParam().l);
  EXPECT_EQ(r, GetParam().r);
  EXPECT_EQ(TranslatorUtils::TrimSpace(GetParam().source), GetParam().trimmed);
}

// Counting stops at the first character that is not a space: in " \t core\t " that is one on each
// side, and the spaces between tab and word remain. A text of nothing but spaces is returned uncut
// with both counts 0, so putting the spaces back cannot double them.
INSTANTIATE_TEST_SUITE_P(Cases, TranslatorUtilsTrimSpace,
                         ::testing::Values(TrimCase{"TwoBeforeThreeAfter", "  core   ", "core", 2, 3},
                                           TrimCase{"TwoBeforeOneAfter", "  core ", "core", 2, 1},
                                           TrimCase{"LeadingTab", "\tcore", "\tcore", 0, 0},
                                           TrimCase{"TabStopsTheCount", " \t core\t ", "\t core\t", 1, 1},
                                           TrimCase{"Empty", "", "", 0, 0}, TrimCase{"SpacesOnly", "   ", "   ", 0, 0},
                                           TrimCase{"TabsOnly", "\t\t", "\t\t", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The order of the translators is part of what is checked. typeid on the dereferenced pointer
// compares the exact class, so a subclass would not pass.
TEST_F(TranslatorManagerFixture, InitMakesTheTranslatorsInOrderAndRaisesItsEvents) {
  Watch();
  manager.Init();
  EXPECT_EQ(events, (std::vector<std::string>{"start", "loaded", "end"}));
  ASSERT_EQ(manager.Translators().size(), 1u);
  EXPECT_EQ(typeid(*manager.Translators()[0]), typeid(StaticRegionProcessor));
  const auto& assetTranslators = manager.AssetTranslators();
  ASSERT_EQ(assetTranslators.size(), 3u);
  EXPECT_EQ(typeid(*assetTranslators[0]), typeid(SceneObjectProcessor));
  EXPECT_EQ(typeid(*assetTranslators[1]), typeid(SceneProcessor));
  EXPECT_EQ(typeid(*assetTranslators[2]), typeid(DataAssetProcessor));
  EXPECT_EQ(assetTranslators[0]->TranslatorType(), TranslatorType::Resources);
  EXPECT_EQ(assetTranslators[1]->TranslatorType(), TranslatorType::Runtime);
  // No asset list in the folder: start-up completes without it.
  EXPECT_EQ(manager.Assets(), nullptr);
}

TEST_F(TranslatorManagerFixture, MarkedStaticMembersAreTranslatedAtStartUp) {
  // Set anew because these statics outlive a test, and the Init of an earlier one may have
  // translated them already.
  ProbeStatics::title = "Main Menu";
  ProbeStatics::credits = {" Thanks ", "Missing"};
  manager.Init();
  EXPECT_EQ(ProbeStatics::title, "主菜单");
  // " Thanks " is looked up without its spaces and gets them back, while "Missing" has no entry
  // and stays.
  EXPECT_EQ(ProbeStatics::credits, (std::vector<std::string>{" 谢谢 ", "Missing"}));
}

TEST_F(TranslatorManagerFixture, InitEndIsRaisedOnceWhenReadingFails) {
  // Made before `bare` so that the engine goes first at the end of the test, the same order as in
  // the fixture.
  TranslatorManager bareManager(log);
  host::Engine bare(log);  // no resources folder attached
  bareManager.Attach(bare);
  Watch(&bareManager);
  EXPECT_THROW(bareManager.Init(), std::logic_error);
  // "loaded" is absent because reading failed, but "end" still comes, so a subscriber waiting for
  // it is not left hanging.
  EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
  // With no dictionary loaded, a lookup gives back the source text instead of throwing.
  EXPECT_EQ(bareManager.GetString("Locked"), "Locked");
  // A manager that is attached to one engine refuses a second.
  EXPECT_THROW(bareManager.Attach(engine), std::logic_error);
}

TEST_F(TranslatorManagerFixture, InitEndIsRaisedOnceWhenAStartSubscriberFails) {
  // Watch subscribes before the failing handler, which is why "start" is recorded ahead of the
  // exception.
  Watch();
  manager.OnTranslatorInitStart.Add([] { throw std::runtime_error("refused"); });
  EXPECT_THROW(manager.Init(), std::runtime_error);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
  // The start event comes before the translators are made, so none exist after this failure.
  EXPECT_TRUE(manager.Translators().empty());
}

TEST_F(TranslatorManagerFixture, SceneLoadsAreHandedOn) {
  content.Write("scenes/Empty.json", R"({"objects": []})");
  manager.Init();
  std::vector<std::string> scenes;
  manager.OnSceneLoaded.Add([&](const Scene& scene) { scenes.push_back(scene.name); });
  engine.LoadSceneNow("Empty");
  // Loading the same scene again must raise the event again.
  engine.LoadSceneNow("Empty");
  EXPECT_EQ(scenes, (std::vector<std::string>{"Empty", "Empty"}));
}

// Each engine has its own translation service: a second world with other language files translates
// with its own dictionary, and the first keeps its own.
TEST_F(TranslatorManagerFixture, EachEngineTranslatesWithItsOwnService) {
  manager.Init();
  translation_testing::Content otherContent;
  otherContent.WriteLanguage("Locked\n", "上锁了\n");
  host::ResourceFolder otherResources{otherContent.Root() / "Resources", log};
  TranslatorManager other(log);
  host::Engine otherEngine(log);
  otherEngine.AttachResources(&otherResources);
  other.Attach(otherEngine);
  other.Init();
  EXPECT_EQ(engine.FindService<TranslatorManager>(), &manager);
  EXPECT_EQ(otherEngine.FindService<TranslatorManager>(), &other);
  EXPECT_EQ(manager.GetString("Locked"), "锁着");
  EXPECT_EQ(other.GetString("Locked"), "上锁了");
  // The first manager has this key and the second does not. Getting the source text back shows
  // that the dictionaries are not shared.
  EXPECT_EQ(other.GetString("Open the door"), "Open the door");
}

class TranslatorManagerAssets : public TranslatorManagerFixture {
 protected:
  void SetUp() override {
    // The base version has to run first, as it attaches the engine and the language files that
    // these tests build on.
    TranslatorManagerFixture::SetUp();
    content.Write("prefabs/Sign.json", R"({"name": "Sign", "components": [
        {"type": "Text", "fields": {"text": "  Read me  "}},
        {"type": "Interactable", "fields": {"hoverMessage": "  Read me  ", "hoverMessage1": "Locked "}}]})");
  }
};

TEST_F(TranslatorManagerAssets, TemplatesOfTheListAreTranslatedInPlace) {
  auto node = std::make_unique<translation_testing::ProbeNode>();
  node->label = "Locked";
  // Ownership moves to the asset store below, so this plain pointer is kept for the later checks
  // and is valid only while the store holds the node.
  auto* asset = node.get();
  const std::string assetName = "translation-tests/node-" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
  engine.Assets().Add(host::TypeOf<translation_testing::ProbeNode>(), assetName, std::move(node));
  // The list names the asset by the string it was added under. The null item must be passed over:
  // three items lead to only two objects in the map below.
  content.Write("Resources/Translation_Assets.json", R"({"items": [{"prefab": "Sign"}, null, {"asset": ")" + assetName +
                                                         R"(", "type": "TranslationProbeNode"}]})");
  std::vector<TranslationAssets*> loaded;
  manager.OnAssetsLoaded.Add([&](TranslationAssets& assets) { loaded.push_back(&assets); });
  manager.Init();

  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0], manager.Assets());
  EXPECT_EQ(engine.Templates()->Get("Sign").GetComponent<host::Text>()->GetText(), "Read me");
  auto* sign = engine.Templates()->Get("Sign").GetComponent<Interactable>();
  // "Read me" has no entry, so only its outer spaces go. "Locked " has one and keeps its trailing
  // space.
  EXPECT_EQ(sign->hoverMessage, "Read me");
  EXPECT_EQ(sign->hoverMessage1, "锁着 ");
  EXPECT_EQ(asset->label, "Locked");  // no data-asset rows in the table

  // The map has one slot for each kind, in the order the kinds were given, and a kind without
  // objects keeps an empty slot. Callers can therefore match slots to translators by position.
  const TranslationAssets::AssetMap& map = manager.Assets()->Mapper(manager.AssetKinds());
  ASSERT_EQ(map.size(), 3u);
  EXPECT_EQ(map[0].first, &host::TypeOf<host::SceneObject>());
  EXPECT_EQ(map[0].second, std::vector<host::Object*>{&engine.Templates()->Get("Sign")});
  EXPECT_EQ(map[1].first, &host::TypeOf<Scene>());
  EXPECT_TRUE(map[1].second.empty());
  EXPECT_EQ(map[2].first, &host::TypeOf<DataAsset>());
  EXPECT_EQ(map[2].second, std::vector<host::Object*>{asset});
}

// The node is neither a scene object nor a scene, so it appears in no slot and raises no error.
// Asking for the same kind twice is refused.
TEST_F(TranslatorManagerAssets, MapperLeavesOutItemsOfNoKindAndRefusesAKindTwice) {
  TranslationAssets assets;
  translation_testing::ProbeNode node;
  Scene scene("Game");
  assets.items = {&node, &scene};
  const auto& map = assets.Mapper({&host::TypeOf<host::SceneObject>(), &host::TypeOf<Scene>()});
  EXPECT_TRUE(map[0].second.empty());
  EXPECT_EQ(map[1].second, std::vector<host::Object*>{&scene});
  EXPECT_THROW(assets.Mapper({&host::TypeOf<Scene>(), &host::TypeOf<Scene>()}), std::invalid_argument);
}

TEST_F(TranslatorManagerAssets, MalformedListNamesTheFileAndThePlace) {
  content.Write("Resources/Translation_Assets.json", R"({"items": [{"prefab": "Sign"}, {"prefab": "Nowhere"}]})");
  Watch();
  try {
    manager.Init();
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    const std::string message = error.what();
    // Places are counted from zero: items[1] is the second entry, whose prefab does not exist.
    EXPECT_NE(message.find("Translation_Assets.json: items[1]"), std::string::npos) << message;
  }
  // The language files were read before the asset list failed, so "loaded" is raised here, and
  // "end" follows in spite of the error.
  EXPECT_EQ(events, (std::vector<std::string>{"start", "loaded", "end"}));
}

}  // namespace
