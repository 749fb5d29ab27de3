/*
 * Loads a small scene whose texts mostly have Chinese entries and checks which of them a
 * TranslateMark changes, and when. The fixture writes language files, a prefab and the scene into
 * its own content folder, attaches the translator to the engine and then loads the scene, so
 * translation has already run when a test body starts. Tests look objects up by name and compare
 * their texts; a static list in HoverWitness holds what the witness component saw. The last tests
 * cover template copies, and null or destroyed objects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/world/GraveManager.h"
#include "host/Engine.h"
#include "host/SceneCatalog.h"
#include "host/TemplateStore.h"
#include "host/platform/Logger.h"
#include "host/platform/ResourceFolder.h"
#include "host/ui/Text.h"
#include "translation/TranslateMark.h"
#include "translation/TranslationFixtures.h"
#include "translation/TranslatorManager.h"
#include "translation/TranslatorUtils.h"

namespace {

using translation_testing::HoverWitness;

class TranslateMarkScene : public ::testing::Test {
 protected:
  void SetUp() override {
    log.SetEcho(false);
    log.SetCapture(true);
    HoverWitness::Seen().clear();
    engine.AttachResources(&resources);
    engine.SetSceneCatalog(std::make_shared<host::SceneCatalog>(content.Root()));
    // The two texts pair up line by line: "Day one" is the second key and "第一天" the second value.
    // "Day three" has no key, so the scene holds one message without a translation.
    content.WriteLanguage("Open the door\nDay one\nDay two\nDug up\n", "开门\n第一天\n第二天\n被挖开了\n");
    content.Write("prefabs/MarkedSign.json", R"({"name": "MarkedSign", "components": [
        {"type": "Interactable", "fields": {"hoverMessage": "Open the door"}}, {"type": "TranslateMark"}]})");
    // The witness stands before the door it refers to, so it could record the English text if
    // marks didn't run ahead of other creation hooks.
    content.Write("scenes/Marks.json", R"({"objects": [
      {"id": "witness", "name": "Witness", "components": [
        {"type": "TranslationHoverWitness", "fields": {"target": {"ref": "door", "component": "Interactable"}}}]},
      {"id": "door", "name": "Door", "components": [
        {"type": "Interactable", "fields": {"hoverMessage": "Open the door", "hoverMessage1": " Dug up "}},
        {"type": "TranslateMark"}]},
      {"id": "twin", "name": "Twin", "components": [
        {"type": "Interactable", "fields": {"hoverMessage": "Open the door"}},
        {"type": "Interactable", "fields": {"hoverMessage": "Open the door"}},
        {"type": "TranslateMark"}]},
      {"id": "parent", "name": "Parent", "components": [
        {"type": "Text", "fields": {"text": "  Open the door "}}, {"type": "TranslateMark"}], "children": [
        {"id": "child", "name": "Child", "components": [
          {"type": "Text", "fields": {"text": "Open the door"}},
          {"type": "Interactable", "fields": {"hoverMessage": "Open the door"}}]}]},
      {"id": "graves", "name": "Graves", "components": [
        {"type": "GraveManager", "fields": {"visitMessages": ["Day one", "Day two", "Day three "],
                                            "desecrationMessage": "Dug up"}},
        {"type": "TranslateMark"}]},
      {"id": "bare", "name": "Bare", "components": [{"type": "TranslateMark"}]}
    ]})");
    // The translator has to be ready after the language files are written and before the scene
    // loads, because marks do their work during the load.
    translation.Attach(engine);
    translation.Init();
    engine.LoadSceneNow("Marks");
  }

  host::SceneObject& Find(const std::string& name) {
    for (host::SceneObject* object : engine.Objects())
      if (object->name == name) return *object;
    throw std::runtime_error("no object " + name);
  }
  std::vector<std::string> Hovers(const std::string& name) {
    std::vector<std::string> hovers;
    for (Interactable* interactable : Find(name).GetComponents<Interactable>())
      hovers.push_back(interactable->hoverMessage);
    return hovers;
  }

  // Members are destroyed in reverse order, so the engine goes first, while the translator,
  // resources and logger it was given still exist.
  translation_testing::Content content;
  host::Logger log;
  host::ResourceFolder resources{content.Root() / "Resources", log};
  TranslatorManager translation{log};
  host::Engine engine{log};
};

using Texts = std::vector<std::string>;

TEST_F(TranslateMarkScene, MarkedTextsAreTranslatedBeforeOtherCreationHooks) {
  EXPECT_EQ(HoverWitness::Seen(), Texts{"开门"});
  // Spaces around a text aren't part of the key: " Dug up " finds "Dug up" and keeps its spaces
  // around the translation.
  EXPECT_EQ(Find("Door").GetComponent<Interactable>()->hoverMessage1, " 被挖开了 ");
}

TEST_F(TranslateMarkScene, OnlyTheFirstComponentOfARowTypeIsTranslated) {
  EXPECT_EQ(Hovers("Twin"), (Texts{"开门", "Open the door"}));
}

TEST_F(TranslateMarkScene, LabelsAreTranslatedOnceButNotOnChildren) {
  EXPECT_EQ(Find("Parent").GetComponent<host::Text>()->GetText(), "  开门 ");
  EXPECT_EQ(Find("Child").GetComponent<host::Text>()->GetText(), "Open the door");
  EXPECT_EQ(Hovers("Child"), Texts{"Open the door"});
}

TEST_F(TranslateMarkScene, GraveManagerGetsBothRows) {
  auto* graves = Find("Graves").GetComponent<GraveManager>();
  // The third message has no entry and stays English, but it does lose its trailing space.
  EXPECT_EQ(graves->visitMessages, (Texts{"第一天", "第二天", "Day three"}));
  EXPECT_EQ(graves->desecrationMessage, "被挖开了");
}

TEST_F(TranslateMarkScene, MarksRemoveThemselvesAndLeaveTheRest) {
  for (const char* name : {"Door", "Twin", "Parent", "Graves", "Bare"}) {
    EXPECT_EQ(Find(name).GetComponent<TranslateMark>(), nullptr) << name;
  }
  engine.Step(1.0f / 60);
  EXPECT_EQ(Find("Bare").Components().size(), 1u);  // only its transform
  EXPECT_EQ(Hovers("Door"), Texts{"开门"});
}

TEST_F(TranslateMarkScene, CopiesOfAMarkedTemplateAreTranslatedTheTemplateIsNot) {
  host::SceneObject& original = engine.Templates()->Get("MarkedSign");
  host::SceneObject& copy = engine.Instantiate(original);
  EXPECT_EQ(copy.GetComponent<Interactable>()->hoverMessage, "开门");
  // The template keeps the key text, so a later copy can be translated from it again.
  EXPECT_EQ(original.GetComponent<Interactable>()->hoverMessage, "Open the door");
}

TEST_F(TranslateMarkScene, TranslateIgnoresMissingAndDestroyedObjects) {
  TranslatorUtils::Translate(translation, nullptr);
  host::SceneObject& fresh = engine.CreateObject("Fresh");
  Interactable& interactable = fresh.AddComponent<Interactable>();
  interactable.hoverMessage = "Open the door";
  engine.Destroy(fresh);
  TranslatorUtils::Translate(translation, &fresh);
  // This text has an entry, so finding it unchanged shows that the destroyed object was skipped.
  EXPECT_EQ(interactable.hoverMessage, "Open the door");
}

}  // namespace
