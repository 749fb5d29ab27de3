/*
 * Loads scenes from test data and from inline JSON, and checks both the objects that come out and
 * the errors for input that must be refused. The fixture joins a catalog, a capturing logger and
 * an engine; its tests load a scene, look objects up by name and read the shared journal to see
 * which hooks ran. The later tests use a SceneLoader without an engine and feed it text directly,
 * where a refusal has to arrive as a SceneLoadError that stays short and says where the trouble
 * is.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/CallbackList.h"
#include "host/Engine.h"
#include "host/RecorderComponents.h"
#include "host/AssetStore.h"
#include "host/SceneCatalog.h"
#include "host/SceneLoader.h"
#include "host/TemplateStore.h"
#include "host/physics/LayerTable.h"
#include "host/platform/Logger.h"
#include "support/TempDir.h"

namespace {

using testing_support::Journal;
using testing_support::Recorder;

class Counter : public host::Component {
  HOST_REFLECT(Counter)

 public:
  int total = 0;
  // Takes an argument, so that a callback list in scene data can be tested with a call that passes
  // a value.
  void Add(int amount) { total += amount; }
};

class Wiring : public host::Component {
  HOST_REFLECT(Wiring)

 public:
  host::Ref<host::SceneObject> target;
  host::Ref<Recorder> recorder;
  host::Ref<Counter> counter;
  host::CallbackList onUse;
};

}  // namespace

// The strings are the names by which scene data refers to fields and methods; a field or method
// name that is not registered is refused on load, as the malformed scenes further down check.
HOST_REGISTER(Counter) { type.Base<host::Component>().Field("total", &Counter::total).Method("Add", &Counter::Add); }

HOST_REGISTER(Wiring) {
  type.Base<host::Component>()
      .Field("target", &Wiring::target)
      .Field("recorder", &Wiring::recorder)
      .Field("counter", &Wiring::counter)
      .Field("onUse", &Wiring::onUse);
}

namespace {

class SceneLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    log.SetEcho(false);
    // Keeps the log lines in memory, so that a test can search them for a load error.
    log.SetCapture(true);
    engine.SetSceneCatalog(catalog);
    // The journal is shared by the whole test program, so entries from an earlier test have to go.
    Journal().clear();
  }
  // Returns the first object with that name, or null if there is none.
  host::SceneObject* Find(const std::string& name) {
    for (host::SceneObject* object : engine.Objects())
      if (object->name == name) return object;
    return nullptr;
  }

  std::shared_ptr<host::SceneCatalog> catalog = std::make_shared<host::SceneCatalog>(PIGFARM_TEST_DATA_DIR);
  host::Logger log;
  // Declared after `log`, which it is built from, so that it is destroyed first.
  host::Engine engine{log};
};

TEST_F(SceneLoading, ReferencesAndCallbackListsAreResolved) {
  engine.LoadSceneNow("Wiring");
  auto* wiring = Find("Hub")->GetComponent<Wiring>();
  host::SceneObject* lamp = Find("Lamp");
  EXPECT_EQ(wiring->target.Get(), lamp);
  EXPECT_EQ(wiring->recorder.Get(), lamp->GetComponent<Recorder>());
  EXPECT_EQ(wiring->counter.Get(), Find("Bulb")->GetComponent<Counter>());
  // Drops the create and enable entries that were written during the load.
  Journal().clear();
  // The list pings the lamp's Recorder, brings the counter to 5 and switches the lamp off; the
  // disable entry comes from the switching off.
  wiring->onUse.Invoke(log);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"lamp:ping", "lamp:disable"}));
  EXPECT_EQ(wiring->counter->total, 5);
  EXPECT_FALSE(lamp->ActiveSelf());
}

TEST_F(SceneLoading, PrefabInstancesTakeOverridesAndKeepTheirInnerReferences) {
  engine.LoadSceneNow("Wiring");
  host::SceneObject* crate = Find("Crate 1");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->GetComponent<Recorder>()->label, "crate1");
  EXPECT_EQ(crate->GetTransform().Position(), glm::vec3(1, 2, 3));
  host::SceneObject* lid = Find("Lid 1");
  ASSERT_NE(lid, nullptr);
  EXPECT_EQ(lid->GetTransform().Parent(), &crate->GetTransform());
  // The reference inside the prefab leads to this instance's own crate, not to the template it was
  // copied from.
  EXPECT_EQ(lid->GetComponent<Recorder>()->destroyOnUpdate.Get(), crate);
}

TEST_F(SceneLoading, TemplatesFromPrefabsAreSharedAndCopiedOnInstantiate) {
  host::SceneObject& crate = engine.Templates()->Get("Crate");
  EXPECT_EQ(&crate, &engine.Templates()->Get("Crate"));
  // A template belongs to no engine, and so it takes no part in the running scene.
  EXPECT_EQ(crate.GetEngine(), nullptr);
  Journal().clear();
  // The copy runs its hooks during the call, parent before child, with an object's enable straight
  // after its create.
  host::SceneObject& copy = engine.Instantiate(crate);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"crate:create", "crate:enable", "lid:create", "lid:enable"}));
  // The lid's reference to the crate is redirected to the copy; otherwise the new lid would act on
  // the shared template.
  EXPECT_EQ(copy.GetTransform().GetChild(0)->GetOwner().GetComponent<Recorder>()->destroyOnUpdate.Get(), &copy);
}

TEST_F(SceneLoading, AFailedLoadKeepsTheCurrentScene) {
  engine.LoadSceneNow("Lifecycle");
  size_t before = engine.Objects().size();
  // The load has been tried by the end of the Step. Unlike LoadSceneNow, a failure here is written
  // to the log and not thrown, so the loop can go on with the old scene.
  engine.LoadScene("Broken");
  engine.Step(1.0f / 60);
  EXPECT_EQ(engine.CurrentSceneName(), "Lifecycle");
  EXPECT_EQ(engine.Objects().size(), before);
  // The file and the unresolved id must stand in the same log line, not just somewhere in the log.
  bool named = false;
  for (const auto& line : log.Captured())
    named |= line.text.find("Broken.json") != std::string::npos && line.text.find("ghost") != std::string::npos;
  EXPECT_TRUE(named);
}

TEST_F(SceneLoading, LoadByBuildIndexAndUnknownNames) {
  EXPECT_THROW(engine.LoadSceneNow("Nowhere"), host::SceneLoadError);
  EXPECT_THROW(engine.LoadSceneNow("../secret"), host::SceneLoadError);
  engine.LoadScene(1);
  engine.Step(1.0f / 60);
  EXPECT_EQ(engine.CurrentSceneName(), "Singletons");
  EXPECT_EQ(engine.CurrentSceneBuildIndex(), 1);
}

// Pairs a scene that must be refused with the fragments its error message must contain. PrintTo
// makes a failing test show the name instead of the raw bytes of the struct.
struct Malformed {
  const char* name;
  const char* text;
  std::vector<std::string> mentions;
  friend void PrintTo(const Malformed& m, std::ostream* os) { *os << m.name; }
};

class MalformedScenes : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedScenes, AreRejectedNamingTheFileAndThePlace) {
  host::SceneCatalog catalog(PIGFARM_TEST_DATA_DIR);
  host::AssetStore assets;
  const host::LayerTable layers;
  host::SceneLoader loader(catalog, assets, layers);
  try {
    // The text is handed over directly; the path is what the error has to name.
    loader.LoadText(GetParam().text, "scenes/Bad.json", "Bad");
    FAIL() << "accepted";
  } catch (const host::SceneLoadError& error) {
    std::string message = error.what();
    EXPECT_NE(message.find("scenes/Bad.json"), std::string::npos) << message;
    for (const auto& part : GetParam().mentions) EXPECT_NE(message.find(part), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, MalformedScenes,
    ::testing::Values(
        Malformed{"BadJson", "{\"objects\": [\n  {\"id\": \"a\",,}]}", {"line 2"}},
        Malformed{"UnknownType",
                  R"({"objects": [{"id": "a", "components": [{"type": "NoSuchThing"}]}]})",
                  {"object 'a'", "unknown component type 'NoSuchThing'"}},
        Malformed{"UnknownField",
                  R"({"objects": [{"id": "a", "components": [{"type": "Recorder", "fields": {"colour": 1}}]}]})",
                  {"object 'a'", "component Recorder", "field 'colour'"}},
        Malformed{"WrongValueType",
                  R"({"objects": [{"id": "a", "components": [{"type": "Recorder", "fields": {"label": 5}}]}]})",
                  {"object 'a'", "component Recorder", "field 'label'"}},
        Malformed{"DanglingReference",
                  R"({"objects": [{"id": "a", "components": [{"type": "Recorder",
                      "fields": {"destroyOnUpdate": {"ref": "ghost"}}}]}]})",
                  {"object 'a'", "field 'destroyOnUpdate'", "ghost"}},
        Malformed{"UnknownMethod",
                  R"({"objects": [{"id": "a", "components": [{"type": "Wiring",
                      "fields": {"onUse": [{"target": "a", "method": "Explode"}]}}]}]})",
                  {"object 'a'", "field 'onUse'", "Explode"}},
        Malformed{"MissingArgument",
                  R"({"objects": [{"id": "a", "components": [{"type": "Counter"}, {"type": "Wiring",
                      "fields": {"onUse": [{"target": "a", "component": "Counter", "method": "Add", "argument": "x"}]}}]}]})",
                  {"field 'onUse'", "Add"}},
        Malformed{"DuplicateId", R"({"objects": [{"id": "a"}, {"id": "a"}]})", {"id 'a' is used twice"}},
        Malformed{"UnknownObjectKey",
                  R"({"objects": [{"id": "a", "colour": "red"}]})",
                  {"object 'a'", "unknown key 'colour'"}},
        Malformed{"AbstractType",
                  R"({"objects": [{"id": "a", "components": [{"type": "Component"}]}]})",
                  {"object 'a'", "Component"}}),
    [](const ::testing::TestParamInfo<Malformed>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST(SceneLoadLimits, DeepNestingAndHugeNumbersAreRefusedNotFatal) {
  host::SceneCatalog catalog(PIGFARM_TEST_DATA_DIR);
  host::AssetStore assets;
  const host::LayerTable layers;
  host::SceneLoader loader(catalog, assets, layers);
  std::string deep = R"({"objects": [)";
  // The closing brackets below match these 300 openings, so the parser finds no syntax error to
  // stop at and really has to deal with the depth.
  for (int i = 0; i < 300; ++i) deep += R"({"children": [)";
  for (int i = 0; i < 300; ++i) deep += "]}";
  deep += "]}";
  // 1e400 is beyond the largest double, about 1.8e308, so it cannot be stored as a number; that
  // too must surface as a SceneLoadError naming the file.
  for (const std::string& text : {deep, std::string(R"({"objects": [], "name": 1e400})")}) {
    try {
      loader.LoadText(text, "scenes/Odd.json", "Odd");
      ADD_FAILURE() << "accepted";
    } catch (const host::SceneLoadError& error) {
      EXPECT_NE(std::string(error.what()).find("scenes/Odd.json"), std::string::npos) << error.what();
    }
  }
}

TEST(SceneLoadLimits, DeeplyNestedFieldValuesAreRefusedWithAShortMessage) {
  host::SceneCatalog catalog(PIGFARM_TEST_DATA_DIR);
  host::AssetStore assets;
  const host::LayerTable layers;
  host::SceneLoader loader(catalog, assets, layers);
  // 1,000 levels overflowed the stack while the error message was written; a million crashed any build.
  for (const int depth : {1000, 1000000}) {
    SCOPED_TRACE(depth);
    const std::string text = R"({"objects": [{"id": "a", "components": [{"type": "Recorder", "fields": {"label": )" +
                             std::string(depth, '[') + std::string(depth, ']') + "}}]}]}";
    try {
      loader.LoadText(text, "scenes/Deep.json", "Deep");
      ADD_FAILURE() << "accepted";
    } catch (const host::SceneLoadError& error) {
      const std::string message = error.what();
      // A search from position 0 backwards can match only at the start, so this tests the prefix
      // and leaves the column number open.
      EXPECT_EQ(message.rfind("scenes/Deep.json: nested deeper than 128 levels at line 1, column ", 0), 0u) << message;
      // The limit on length shows that the nested value is not written out in the message.
      EXPECT_LT(message.size(), 200u);
    }
  }
}

TEST(SceneLoadLimits, BadValuesAreQuotedAsShortExcerpts) {
  host::SceneCatalog catalog(PIGFARM_TEST_DATA_DIR);
  host::AssetStore assets;
  const host::LayerTable layers;
  host::SceneLoader loader(catalog, assets, layers);
  // Puts an array where a string is expected, with 100,000 characters in it, so quoting the whole
  // value would go far past the limit of 300.
  const std::string text = R"({"objects": [{"id": "a", "components": [{"type": "Recorder", "fields": {"label": [")" +
                           std::string(100000, 'x') + R"("]}}]}]})";
  try {
    loader.LoadText(text, "scenes/Long.json", "Long");
    ADD_FAILURE() << "accepted";
  } catch (const host::SceneLoadError& error) {
    EXPECT_LT(std::string(error.what()).size(), 300u) << error.what();
  }
}

TEST(SceneCatalogCheck, ASceneListNamingAMissingSceneIsRefusedAtOnce) {
  testing_support::TempDir content;
  // "Here" exists, so the error has to single out the second entry, which is index 1.
  testing_support::WriteFile(content / "scenes/Here.json", R"({"objects": []})");
  testing_support::WriteFile(content / "scenes/build.json", R"({"scenes": ["Here", "Gone"]})");
  try {
    host::SceneCatalog catalog(content.Path());
    ADD_FAILURE() << "accepted";
  } catch (const host::SceneLoadError& error) {
    EXPECT_THAT(error.what(), ::testing::HasSubstr("build.json: scenes[1]: no scene 'Gone'"));
  }
  // 1e999 is outside the range of a double; the constructor must report this as a SceneLoadError
  // as well, not let the JSON library's own exception through.
  testing_support::WriteFile(content / "scenes/build.json", "{\"scenes\": [\"Here\"], \"x\": 1e999}");
  EXPECT_THROW(host::SceneCatalog{content.Path()}, host::SceneLoadError);
}

}  // namespace
