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
  std::exception_ptr error;
};

const Statics& StaticState() {
  static const Statics statics = [] {
    Statics made;
    try {
      made.config.emplace(TranslatableFields::Declared(), LanguageFileType::Chinese);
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
  host::Logger* log = nullptr;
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
  return *statics.config;
}

void TranslatorManager::Init(host::Engine& engine) {
  Config();
  RunState& run = Run();
  if (run.engine && run.sceneHandler) run.engine->sceneLoaded.Remove(run.sceneHandler);
  run.engine = &engine;
  run.sceneHandler = 0;
  run.log = &engine.Log();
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

void TranslatorManager::Reset() {
  RunState& run = Run();
  if (run.engine && run.sceneHandler) run.engine->sceneLoaded.Remove(run.sceneHandler);
  run.sceneHandler = 0;
  run.engine = nullptr;
  run.translators.clear();
  run.assetTranslators.clear();
  run.assets.reset();
  run.dictionary.clear();
  run.log = nullptr;
}
