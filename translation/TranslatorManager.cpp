/*
 * Fills a dictionary from the language files at start-up, answers text lookups from it and
 * exchanges it when the language changes. Attach must come before Init, which picks the language,
 * fills the dictionary, connects the translators and then loads the asset list, raising events
 * between these steps. A language change first runs every object through a temporary dictionary
 * and only then installs the lasting one. An error from building the table is stored and thrown
 * again by the methods that depend on the table.
 */
#include "translation/TranslatorManager.h"

#include <algorithm>
#include <stdexcept>

#include "host/Engine.h"
#include "host/platform/Logger.h"
#include "host/platform/ResourceFolder.h"
#include "translation/Scene.h"
#include "translation/TranslatableFields.h"
#include "translation/TranslationAssets.h"
#include "translation/TranslatorEntry.h"
#include "translation/TranslatorUtils.h"

namespace {

// An empty text counts as blank; the range from \t to \r takes in tab, line feed, vertical tab,
// form feed and carriage return.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// Every language other than English falls back to the Chinese file.
LanguageFileType FileTypeOf(GameLanguage::Id language) {
  return language == GameLanguage::Id::English ? LanguageFileType::English : LanguageFileType::Chinese;
}

}  // namespace

TranslatorManager::TranslatorManager(host::Logger& log) : log_(log) {
  try {
    chineseConfig_.emplace(TranslatableFields::Declared(), LanguageFileType::Chinese, log_);
    englishConfig_.emplace(TranslatableFields::Declared(), LanguageFileType::English, log_);
  } catch (...) {
    tableError_ = std::current_exception();
  }
}

TranslatorManager::~TranslatorManager() {
  // The engine is gone by now (it is destroyed first); its language outlives the manager.
  if (followedLanguage_) followedLanguage_->changed.Remove(languageHandler_);
}

void TranslatorManager::Attach(host::Engine& engine) {
  if (engine_ && engine_ != &engine) throw std::logic_error("a translation service serves one engine");
  engine_ = &engine;
  engine.AttachService<TranslatorManager>(this);
}

void TranslatorManager::RequireTable() const {
  if (tableError_) std::rethrow_exception(tableError_);
}

// Exactly one error or two filled configs come out of the constructor, so after RequireTable both
// optionals can be dereferenced.
const TranslatorConfig& TranslatorManager::Config() const {
  RequireTable();
  return language_ == LanguageFileType::English ? *englishConfig_ : *chineseConfig_;
}

// Handler id 0 and a null language mean "not subscribed", so calling this twice does no harm. Init
// calls it first so that a repeated start does not leave two handlers behind.
void TranslatorManager::LeaveSubscriptions() {
  if (engine_ && sceneHandler_) engine_->sceneLoaded.Remove(sceneHandler_);
  sceneHandler_ = 0;
  if (followedLanguage_) followedLanguage_->changed.Remove(languageHandler_);
  followedLanguage_ = nullptr;
  languageHandler_ = 0;
}

void TranslatorManager::Init() {
  RequireTable();
  if (!engine_) throw std::logic_error("the translation layer starts on an engine: Attach it first");
  host::Engine& engine = *engine_;
  LeaveSubscriptions();
  // Set before the files are linked, because Config().Type() below chooses the values file by it.
  language_ = FileTypeOf(GameLanguage::Of(engine).Current());
  followedLanguage_ = engine.FindService<GameLanguage>();
  if (followedLanguage_)
    languageHandler_ = followedLanguage_->changed.Add([this](GameLanguage::Id language) { SwitchLanguage(language); });
  // The exception is held back until OnTranslatorInitEnd has been raised, then thrown on to the
  // caller.
  std::exception_ptr failure;
  try {
    OnTranslatorInitStart.Raise();
    for (const TranslatorEntry& entry : TranslatorEntry::Link(engine.Resources(), Config().Type(), log_))
      dictionary_.try_emplace(entry.key, entry.value);
    sceneHandler_ = engine.sceneLoaded.Add([this](const std::string& name) {
      const Scene scene(name);
      OnSceneLoaded.Raise(scene);
    });
    // The translators connect after the dictionary is filled and before the two loaded events, so
    // a handler added in Connect hears both events and can already look texts up.
    CreateTranslators();
    OnTranslatorLoaded.Raise();
    LoadResources();
  } catch (...) {
    failure = std::current_exception();
  }
  OnTranslatorInitEnd.Raise();
  if (failure) std::rethrow_exception(failure);
}

void TranslatorManager::CreateTranslators() {
  translators_ = TranslatorUtils::GetInstanceOfSubClass<Translator>();
  assetTranslators_ = TranslatorUtils::GetInstanceOfSubClass<AssetTranslator<>>();
  for (const auto& translator : translators_) translator->Connect(*this);
  for (const auto& translator : assetTranslators_) translator->Connect(*this);
}

// Without asset data the method returns early: assets_ stays null and OnAssetsLoaded is not
// raised.
void TranslatorManager::LoadResources() {
  assets_.reset();
  const std::string name = TranslatorUtils::GetResourcesPath(LanguageFileType::Assets);
  const host::ResourceFolder& resources = engine_->Resources();
  std::optional<nlohmann::json> data = resources.LoadData(name);
  if (!data) return;
  const std::string file = (resources.Root() / (name + std::string(host::ResourceFolder::kDataExtension))).string();
  assets_ = TranslationAssets::FromJson(*data, file, engine_->Assets(), engine_->Templates());
  OnAssetsLoaded.Raise(*assets_);
}

// With an entry from "Start" to "Go", the source "  Start " gives l = 2, r = 1 and the core
// "Start", and the result is "  Go ". Blank texts leave before the trimming and the lookup.
std::string TranslatorManager::GetString(const std::string& source) const {
  RequireTable();
  if (IsBlank(source)) return source;
  int l = 0;
  int r = 0;
  std::string core = TranslatorUtils::TrimSpace(source, l, r);
  auto found = dictionary_.find(core);
  if (found == dictionary_.end()) return core;
  return std::string(static_cast<size_t>(l), ' ') + found->second + std::string(static_cast<size_t>(r), ' ');
}

const std::vector<std::unique_ptr<Translator>>& TranslatorManager::Translators() const {
  RequireTable();
  return translators_;
}

const std::vector<std::unique_ptr<AssetTranslator<>>>& TranslatorManager::AssetTranslators() const {
  RequireTable();
  return assetTranslators_;
}

std::vector<const host::TypeInfo*> TranslatorManager::AssetKinds() const {
  std::vector<const host::TypeInfo*> kinds;
  for (const auto& translator : AssetTranslators()) kinds.push_back(&translator->Type());
  return kinds;
}

TranslationAssets* TranslatorManager::Assets() const {
  RequireTable();
  return assets_.get();
}

void TranslatorManager::SwitchLanguage(GameLanguage::Id language) {
  RequireTable();
  const LanguageFileType target = FileTypeOf(language);
  // Before Attach there are no files or objects to work on, and for the language already in use
  // there is nothing to turn over.
  if (!engine_ || target == language_) return;
  const LanguageFileType previous = language_;
  host::Engine& engine = *engine_;
  // Texts on screen hold the old language's values (or the keys, where nothing was translated): a
  // dictionary from both to the new values turns them over in one pass.
  std::unordered_map<std::string, std::string> next;
  std::vector<std::string> keys;
  for (const TranslatorEntry& entry : TranslatorEntry::Link(engine.Resources(), target, log_)) {
    next.try_emplace(entry.key, entry.value);
    keys.push_back(entry.key);
  }
  std::unordered_map<std::string, std::string> turnOver;
  // Both passes follow the lines of the key file, so line i of the old values belongs to keys[i].
  // If "Start" was "A" and becomes "B", turnOver gets A to B here and Start to B in the loop
  // below.
  size_t line = 0;
  for (const TranslatorEntry& entry : TranslatorEntry::Link(engine.Resources(), previous, log_)) {
    if (line >= keys.size()) break;
    const std::string& now = next[keys[line++]];
    if (!entry.value.empty()) turnOver.try_emplace(entry.value, now);
  }
  // Added after the old values, so where a key is spelled like some old value, the old value's
  // translation wins.
  for (const std::string& key : keys) turnOver.try_emplace(key, next[key]);
  dictionary_ = std::move(turnOver);
  // GetString reads turnOver during this pass, while Config still reports the previous language. A
  // std::exception ends the pass and is logged, but the lines after it still install the new
  // dictionary and language.
  try {
    for (host::SceneObject* object : engine.Objects()) TranslatorUtils::Translate(*this, object);
    OnTranslatorLoaded.Raise();
    if (assets_) OnAssetsLoaded.Raise(*assets_);
  } catch (const std::exception& error) {
    log_.Error(std::string("switching the language: ") + error.what());
  }
  // From here on only the source texts are keys again; the old values were needed for the one
  // pass.
  dictionary_ = std::move(next);
  language_ = target;
}
