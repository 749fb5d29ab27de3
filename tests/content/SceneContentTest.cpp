// The shipped scenes load with every service of the game attached, run without complaints, and
// every object reference and callback list they hold reaches something real.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/ContentChecker.h"
#include "support/TestWorld.h"
#include "host/CallbackList.h"
#include "host/AssetStore.h"
#include "host/SceneCatalog.h"
#include "host/audio/AudioClip.h"
#include "host/registry/MemberInfo.h"
#include "host/registry/Registry.h"
#include "host/registry/TypeInfo.h"
#include "host/registry/TypeOf.h"
#include "host/registry/Value.h"
#include "host/render/MeshRenderer.h"
#include "translation/TranslatableFields.h"

namespace {

using testing_support::ShippedContentDir;
using testing_support::TestWorld;

std::string PathOf(const host::SceneObject& object) {
  std::string path = object.name;
  for (host::Transform* parent = object.GetTransform().Parent(); parent; parent = parent->Parent())
    path = parent->GetOwner().name + "/" + path;
  return path;
}

TEST(SceneContent, BuildOrderStartsAtTheMainMenu) {
  host::SceneCatalog catalog(ShippedContentDir());
  EXPECT_EQ(catalog.BuildOrder(), (std::vector<std::string>{"MainMenu", "Game"}));
}

class ShippedScene : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedScene, LoadsAndRunsWithoutWarnings) {
  TestWorld world;
  ASSERT_NO_THROW(world.Load(GetParam()));
  EXPECT_EQ(world.engine.CurrentSceneName(), GetParam());
  world.Run(4.0f);
  EXPECT_THAT(world.Problems(), ::testing::IsEmpty());
}

TEST_P(ShippedScene, EveryReferenceAndCallbackReachesSomething) {
  TestWorld world;
  world.Load(GetParam());
  world.Run(1.0f / 60.0f);
  std::vector<std::string> faults;
  for (host::SceneObject* object : world.Objects())
    for (const auto& component : object->Components())
      if (!component->IsDestroyed()) app::ContentChecker::CheckComponent(*component, PathOf(*object), faults);
  EXPECT_THAT(faults, ::testing::IsEmpty());
}

// Every image a material names (scenes and the prefabs they place, active or not) is in a content
// folder: a misspelt name would only warn at run time and draw the surface untextured.
TEST_P(ShippedScene, EveryMaterialImageExists) {
  TestWorld world;
  world.Load(GetParam());
  std::vector<std::string> missing;
  auto exists = [&world](const std::string& name) {
    for (const std::filesystem::path& dir : world.engine.Assets().ContentDirs())
      for (const char* extension : {".png", ".jpg"})
        if (std::error_code error; std::filesystem::exists(dir / (name + extension), error)) return true;
    return false;
  };
  for (host::SceneObject* object : world.Objects())
    if (const host::MeshRenderer* renderer = object->GetComponent<host::MeshRenderer>())
      for (const std::string* name : {&renderer->material.texture, &renderer->material.normalMap})
        if (!name->empty() && !exists(*name)) missing.push_back(PathOf(*object) + ": " + *name);
  EXPECT_THAT(missing, ::testing::IsEmpty());
}

// Labels that read the same in every language, and numbers.
bool StaysAsItIs(const std::string& text) {
  static const std::set<std::string> kLabels = {"E", "R", "X", "II", "itch.io"};
  return text.empty() || kLabels.count(text) || text.find_first_not_of("0123456789") == std::string::npos;
}

bool IsAscii(const std::string& text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

// The texts of one component that the translation layer's table reaches.
std::vector<std::string> TranslatedTexts(const host::Component& component) {
  std::vector<std::string> texts;
  const host::TypeInfo* type = host::Registry::Global().RuntimeType(component);
  std::set<const host::MemberInfo*> seen;
  for (const auto& [rowType, path] : TranslatableFields::Declared()) {
    if (!type || !type->DerivesFrom(*rowType)) continue;
    const host::MemberInfo* member = type->FindInstanceMember(path.substr(0, path.find('.')));
    if (!member || !seen.insert(member).second) continue;
    const host::Value value = member->Get(const_cast<host::Component*>(&component));
    if (value.Type() && value.Type()->IsString()) {
      texts.push_back(value.AsString());
    } else if (value.Type() && value.Type()->IsSequence()) {
      for (size_t i = 0; i < value.Length(); ++i) texts.push_back(value.GetElement(i).AsString());
    }
  }
  return texts;
}

// Every text shown on a loaded scene is Chinese (or stays as it is): each object with texts carries
// its mark and every text has its line in the language files. Objects that start inactive are
// translated when they are first shown; the file check below covers them.
TEST_P(ShippedScene, EveryShownTextIsTranslated) {
  TestWorld world;
  world.Load(GetParam());
  std::vector<std::string> english;
  for (host::SceneObject* object : world.Objects()) {
    if (!object->ActiveInHierarchy()) continue;
    for (const auto& component : object->Components())
      for (const std::string& text : TranslatedTexts(*component))
        if (!StaysAsItIs(text) && IsAscii(text)) english.push_back(PathOf(*object) + ": \"" + text + "\"");
  }
  EXPECT_THAT(english, ::testing::IsEmpty());
}

// In the files, every object with a text to translate carries a TranslateMark (inactive ones too).
TEST(SceneContent, EveryObjectWithTextsCarriesATranslateMark) {
  std::map<std::string, std::set<std::string>> fieldsByType;
  for (const auto& [rowType, path] : TranslatableFields::Declared())
    fieldsByType[rowType->Name()].insert(path.substr(0, path.find('.')));
  std::vector<std::string> unmarked;
  std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& object,
                                                                            const std::string& file) {
    bool marked = false, hasText = false;
    for (const nlohmann::json& component : object.value("components", nlohmann::json::array())) {
      const std::string type = component.value("type", "");
      marked = marked || type == "TranslateMark";
      if (!fieldsByType.count(type)) continue;
      const nlohmann::json fields = component.value("fields", nlohmann::json::object());
      for (const auto& [field, value] : fields.items()) {
        if (!fieldsByType[type].count(field)) continue;
        if (value.is_string() && !StaysAsItIs(value.get<std::string>())) hasText = true;
        if (value.is_array())
          for (const nlohmann::json& item : value)
            hasText = hasText || (item.is_string() && !StaysAsItIs(item.get<std::string>()));
      }
    }
    if (hasText && !marked) unmarked.push_back(file + " " + object.value("id", object.value("name", "?")));
    for (const nlohmann::json& child : object.value("children", nlohmann::json::array())) walk(child, file);
  };
  for (const char* folder : {"scenes", "prefabs"})
    for (const auto& entry : std::filesystem::directory_iterator(ShippedContentDir() / folder)) {
      if (entry.path().extension() != ".json" || entry.path().filename() == "build.json") continue;
      std::ifstream in(entry.path());
      const nlohmann::json file = nlohmann::json::parse(in);
      const std::string name = std::string(folder) + "/" + entry.path().filename().string();
      if (file.contains("objects"))
        for (const nlohmann::json& object : file["objects"]) walk(object, name);
      else
        walk(file, name);
    }
  EXPECT_THAT(unmarked, ::testing::IsEmpty());
}

// The whole farm stays within a budget of objects that keeps a headless frame cheap (the frame
// itself is measured by BM_GameSceneFrame; this catches a scene that grows by accident).
TEST_P(ShippedScene, StaysWithinTheObjectBudget) {
  TestWorld world;
  world.Load(GetParam());
  EXPECT_LT(world.Objects().size(), 640u);
}

INSTANTIATE_TEST_SUITE_P(BuildOrder, ShippedScene, ::testing::Values("MainMenu", "Game"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
