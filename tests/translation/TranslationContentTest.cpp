// The shipped language files cover every text that the game's own content translates.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/platform/Logger.h"
#include "host/platform/ResourceFolder.h"
#include "translation/TranslatorEntry.h"
#include "translation/TranslatorFile.h"
#include "translation/TranslatableFields.h"
#include "translation/TranslatorUtils.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kContent = PIGFARM_SOURCE_CONTENT_DIR;

// A file that is missing or not valid JSON makes parse throw, so the test fails instead of passing
// with fewer texts.
json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in);
}

// Texts of one object's own components that a table row reaches ("where" → text).
void CollectOwnTexts(const json& object, const std::string& where, std::multimap<std::string, std::string>& texts) {
  if (!object.contains("components")) return;
  for (const json& component : object["components"]) {
    if (!component.contains("type") || !component.contains("fields")) continue;
    for (const auto& [type, path] : TranslatableFields::Declared()) {
      if (type->Name() != component["type"].get<std::string>()) continue;
      // The table path is cut at its first dot to get the JSON field: "lines.[]" gives "lines",
      // and a path without a dot stays whole because substr accepts npos as the length.
      const std::string field = path.substr(0, path.find('.'));
      if (!component["fields"].contains(field)) continue;
      const json& value = component["fields"][field];
      if (value.is_string()) texts.emplace(where + " " + field, value.get<std::string>());
      // Items of one array share the same key, which a multimap allows; items that aren't strings
      // are passed over.
      if (value.is_array())
        for (const json& item : value)
          if (item.is_string()) texts.emplace(where + " " + field, item.get<std::string>());
    }
  }
}

bool HasMark(const json& object) {
  if (!object.contains("components")) return false;
  for (const json& component : object["components"])
    if (component.value("type", "") == "TranslateMark") return true;
  return false;
}

// A mark covers only the object that carries it, so children are visited even below an unmarked
// parent and need a mark of their own.
void CollectMarked(const json& object, const std::string& file, std::multimap<std::string, std::string>& texts) {
  if (HasMark(object)) CollectOwnTexts(object, file + " " + object.value("id", object.value("name", "?")), texts);
  if (object.contains("children"))
    for (const json& child : object["children"]) CollectMarked(child, file, texts);
}

TEST(TranslationContent, EveryTranslatedSceneTextHasAChineseEntry) {
  std::multimap<std::string, std::string> texts;
  for (const char* folder : {"scenes", "prefabs"}) {
    if (!fs::exists(kContent / folder)) continue;
    for (const auto& entry : fs::directory_iterator(kContent / folder)) {
      if (entry.path().extension() != ".json" || entry.path().filename() == "build.json") continue;
      const json file = ReadJson(entry.path());
      const std::string name = entry.path().lexically_relative(kContent).string();
      // A scene file lists its objects; a file without that list is taken as a single root object,
      // as prefabs are.
      if (file.contains("objects"))
        for (const json& object : file["objects"]) CollectMarked(object, name, texts);
      else
        CollectMarked(file, name, texts);
    }
  }
  // Templates of the asset list are translated whether marked or not (their root's components).
  const json assets = ReadJson(kContent / "Resources" / "Translation_Assets.json");
  for (const json& item : assets.at("items"))
    if (item.contains("prefab")) {
      const std::string name = item["prefab"].get<std::string>();
      // HasMark is bypassed here. A template that is also marked is collected twice, which only
      // repeats the same check.
      CollectOwnTexts(ReadJson(kContent / "prefabs" / (name + ".json")), "prefab " + name, texts);
    }

  host::Logger log;
  log.SetEcho(false);
  host::ResourceFolder resources(kContent / "Resources", log);
  std::map<std::string, std::string> chinese;
  // When a key occurs twice, try_emplace keeps the first value.
  for (const TranslatorEntry& entry : TranslatorEntry::Link(resources, LanguageFileType::Chinese, log))
    chinese.try_emplace(entry.key, entry.value);
  for (const auto& [where, text] : texts) {
    // Texts are looked up trimmed, so " Open the door " needs the key "Open the door"; texts of
    // white space alone need no entry.
    const std::string core = TranslatorUtils::TrimSpace(text);
    if (core.find_first_not_of(" \t\r\n") == std::string::npos) continue;
    auto found = chinese.find(core);
    // A key that is present but has no translation fails too. EXPECT keeps the loop going, so one
    // run reports the gaps together.
    EXPECT_TRUE(found != chinese.end() && TranslatorEntry(core, found->second).HasTranslation())
        << where << ": \"" << core << "\" has no Chinese line in content/Resources";
  }
  EXPECT_TRUE(log.Captured().empty());
}

TEST(TranslationContent, LanguageFilesLineUp) {
  host::Logger log;
  log.SetEcho(false);
  host::ResourceFolder resources(kContent / "Resources", log);
  // Only the number of lines is compared, not their content; both languages are measured against
  // the key file.
  auto lines = [&](const char* name) { return TranslatorFile::FromString(resources.LoadText(name)).Lines().size(); };
  EXPECT_EQ(lines("Translation_Chinese"), lines("Translation_Key"));
  EXPECT_EQ(lines("Translation_English"), lines("Translation_Key"));
}

}  // namespace
