#include "translation/TranslatorManager.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <unordered_map>

#include "host/Engine.h"
#include "host/platform/Logger.h"
#include "host/platform/ResourceFolder.h"
#include "translation/Scene.h"
#include "translation/TranslatableFields.h"
#include "translation/TranslationAssets.h"
#include "translation/TranslatorEntry.h"
#include "translation/TranslatorUtils.h"

namespace {

// What static initialisation makes: the checked table, or the error that stopped it.
struct Statics {
  std::optional<TranslatorConfig> config;
  std::optional<TranslatorConfig> englishConfig;  // the same table paired with the English file
  std::exception_ptr error;
};

const Statics& StaticState() {
  static const Statics statics = [] {
    Statics made;
    try {
      made.config.emplace(TranslatableFields::Declared(), LanguageFileType::Chinese);
      made.englishConfig.emplace(TranslatableFields::Declared(), LanguageFileType::English);
    } catch (...) {
      made.error = std::current_exception();
    }
    return made;
  }();
  return statics;
}

// What Init fills in.
struct RunState {
  std::unordered_map<std::string, std::string> dictionary;
  std::vector<std::unique_ptr<Translator>> translators;
  std::vector<std::unique_ptr<AssetTranslator<>>> assetTranslators;
  std::unique_ptr<TranslationAssets> assets;
  host::Engine* engine = nullptr;
  host::StaticEvent<const std::string&>::HandlerId sceneHandler = 0;
  host::StaticEvent<GameLanguage::Id>::HandlerId languageHandler = 0;
  host::Logger* log = nullptr;
  LanguageFileType language = LanguageFileType::Chinese;
};

RunState& Run() {
  static RunState state;
  return state;
}

bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

}  // namespace

const TranslatorConfig& TranslatorManager::Config() {
  const Statics& statics = StaticState();
  if (statics.error) std::rethrow_exception(statics.error);
  return Run().language == LanguageFileType::English ? *statics.englishConfig : *statics.config;
}

namespace {

LanguageFileType FileTypeOf(GameLanguage::Id language) {
  return language == GameLanguage::Id::English ? LanguageFileType::English : LanguageFileType::Chinese;
}

}  // namespace

void TranslatorManager::Init(host::Engine& engine) {
  Config();
  RunState& run = Run();
  if (run.engine && run.sceneHandler) run.engine->sceneLoaded.Remove(run.sceneHandler);
  if (run.languageHandler) GameLanguage::changed.Remove(run.languageHandler);
  run.engine = &engine;
  run.sceneHandler = 0;
  run.log = &engine.Log();
  run.language = FileTypeOf(GameLanguage::Current());
  run.languageHandler = GameLanguage::changed.Add([](GameLanguage::Id language) { SwitchLanguage(language); });
  std::exception_ptr failure;
  try {
    OnTranslatorInitStart.Raise();
    for (const TranslatorEntry& entry : TranslatorEntry::Link(engine.Resources(), Config().Type()))
      run.dictionary.try_emplace(entry.key, entry.value);
    run.sceneHandler = engine.sceneLoaded.Add([](const std::string& name) {
      const Scene scene(name);
      OnSceneLoaded.Raise(scene);
    });
    CreateTranslators();
    OnTranslatorLoaded.Raise();
    LoadResources(engine);
  } catch (...) {
    failure = std::current_exception();
  }
  OnTranslatorInitEnd.Raise();
  if (failure) std::rethrow_exception(failure);
}

void TranslatorManager::CreateTranslators() {
  RunState& run = Run();
  run.translators = TranslatorUtils::GetInstanceOfSubClass<Translator>();
  run.assetTranslators = TranslatorUtils::GetInstanceOfSubClass<AssetTranslator<>>();
}

void TranslatorManager::LoadResources(host::Engine& engine) {
  RunState& run = Run();
  run.assets.reset();
  const std::string name = TranslatorUtils::GetResourcesPath(LanguageFileType::Assets);
  const host::ResourceFolder& resources = engine.Resources();
  std::optional<nlohmann::json> data = resources.LoadData(name);
  if (!data) return;
  const std::string file = (resources.Root() / (name + std::string(host::ResourceFolder::kDataExtension))).string();
  run.assets = TranslationAssets::FromJson(*data, file, engine.Assets(), engine.Templates());
  OnAssetsLoaded.Raise(*run.assets);
}

std::string TranslatorManager::GetString(const std::string& source) {
  Config();
  if (IsBlank(source)) return source;
  int l = 0;
  int r = 0;
  std::string core = TranslatorUtils::TrimSpace(source, l, r);
  const auto& dictionary = Run().dictionary;
  auto found = dictionary.find(core);
  if (found == dictionary.end()) return core;
  return std::string(static_cast<size_t>(l), ' ') + found->second + std::string(static_cast<size_t>(r), ' ');
}

const std::vector<std::unique_ptr<Translator>>& TranslatorManager::Translators() {
  Config();
  return Run().translators;
}

const std::vector<std::unique_ptr<AssetTranslator<>>>& TranslatorManager::AssetTranslators() {
  Config();
  return Run().assetTranslators;
}

TranslationAssets* TranslatorManager::Assets() {
  Config();
  return Run().assets.get();
}

host::Logger& TranslatorManager::Log() {
  static host::Logger* beforeInit = new host::Logger();  // never destroyed, like the run state
  host::Logger* log = Run().log;
  return log ? *log : *beforeInit;
}

void TranslatorManager::SwitchLanguage(GameLanguage::Id language) {
  Config();
  RunState& run = Run();
  const LanguageFileType target = FileTypeOf(language);
  if (!run.engine || target == run.language) return;
  const LanguageFileType previous = run.language;
  host::Engine& engine = *run.engine;
  // Texts on screen hold the old language's values (or the keys, where nothing was translated): a
  // dictionary from both to the new values turns them over in one pass.
  std::unordered_map<std::string, std::string> next;
  std::vector<std::string> keys;
  for (const TranslatorEntry& entry : TranslatorEntry::Link(engine.Resources(), target)) {
    next.try_emplace(entry.key, entry.value);
    keys.push_back(entry.key);
  }
  std::unordered_map<std::string, std::string> turnOver;
  size_t line = 0;
  for (const TranslatorEntry& entry : TranslatorEntry::Link(engine.Resources(), previous)) {
    if (line >= keys.size()) break;
    const std::string& now = next[keys[line++]];
    if (!entry.value.empty()) turnOver.try_emplace(entry.value, now);
  }
  for (const std::string& key : keys) turnOver.try_emplace(key, next[key]);
  run.dictionary = std::move(turnOver);
  try {
    for (host::SceneObject* object : engine.Objects()) TranslatorUtils::Translate(object);
    OnTranslatorLoaded.Raise();
    if (run.assets) OnAssetsLoaded.Raise(*run.assets);
  } catch (const std::exception& error) {
    Log().Error(std::string("switching the language: ") + error.what());
  }
  run.dictionary = std::move(next);
  run.language = target;
}

void TranslatorManager::Reset() {
  RunState& run = Run();
  if (run.languageHandler) GameLanguage::changed.Remove(run.languageHandler);
  run.languageHandler = 0;
  run.language = LanguageFileType::Chinese;
  if (run.engine && run.sceneHandler) run.engine->sceneLoaded.Remove(run.sceneHandler);
  run.sceneHandler = 0;
  run.engine = nullptr;
  run.translators.clear();
  run.assetTranslators.clear();
  run.assets.reset();
  run.dictionary.clear();
  run.log = nullptr;
}
