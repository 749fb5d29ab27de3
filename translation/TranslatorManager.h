#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/StaticEvent.h"
#include "translation/AssetTranslator.h"
#include "translation/GameLanguage.h"
#include "translation/LanguageFileType.h"
#include "translation/Translator.h"
#include "translation/TranslatorConfig.h"

namespace host {
class Engine;
class Logger;
class TypeInfo;
}  // namespace host

class Scene;
class TranslationAssets;

// The translation service: the type/token table, the translation dictionary filled from the language
// files, the translator objects and the start-up sequence. One per engine, reached through it
// (`engine.FindService<TranslatorManager>()`); made before the engine and destroyed after it, like
// the other services (app/GameServices owns the game's).
class TranslatorManager {
 public:
  // Steps into every element of an array or list.
  static constexpr std::string_view IterToken = "[]";
  // Steps into every value of a dictionary.
  static constexpr std::string_view KVToken = "{}";

  // Builds and checks the table of the rows the game declares (TranslatableFields). `log` gets the
  // layer's lines (the engine's log in the game) and must outlive the manager. A rule that fails is
  // kept: every use of the manager then throws its error (std::invalid_argument).
  explicit TranslatorManager(host::Logger& log);
  TranslatorManager(const TranslatorManager&) = delete;
  TranslatorManager& operator=(const TranslatorManager&) = delete;
  ~TranslatorManager();

  // Joins `engine` as its translation service: translate marks and saved games reach it there, and
  // Init reads that engine's resources folder and follows its scene loads. One engine per manager:
  // std::logic_error for another one.
  void Attach(host::Engine& engine);

  // The table with the language of the run (Chinese unless the engine's GameLanguage was English when
  // Init ran, or switched since).
  const TranslatorConfig& Config() const;

  // Start-up, once, before the first scene loads: reads the language files of the attached engine's
  // resources folder into the dictionary, follows the engine's scene loads and its GameLanguage (which
  // must outlive the manager; with none attached, Chinese throughout), makes the translators and loads
  // and translates the asset list. OnTranslatorInitEnd is raised in every case; then a failure goes on
  // to the caller. std::logic_error when not attached.
  void Init();

  // The translation of `source`: looked up without its surrounding spaces (U+0020), which are put
  // back around the translation. A text without entry comes back without those spaces; an empty or
  // white-space text comes back unchanged.
  std::string GetString(const std::string& source) const;

  // Turns the texts of every loaded scene object and listed template over to `language` and pairs the
  // key file with its file from then on. Init subscribes it to the engine's GameLanguage::changed.
  void SwitchLanguage(GameLanguage::Id language);

  // One of every concrete Translator and AssetTranslator, made by Init.
  const std::vector<std::unique_ptr<Translator>>& Translators() const;
  const std::vector<std::unique_ptr<AssetTranslator<>>>& AssetTranslators() const;
  // The kinds the asset translators handle, in their order: the key order of the asset map.
  std::vector<const host::TypeInfo*> AssetKinds() const;
  // The asset list loaded by Init, or null when the resources folder has none.
  TranslationAssets* Assets() const;

  // Where the layer writes.
  host::Logger& Log() const { return log_; }

  // Declared before the translators, which leave them when they are destroyed.
  host::StaticEvent<> OnTranslatorInitStart;
  host::StaticEvent<> OnTranslatorInitEnd;
  host::StaticEvent<> OnTranslatorLoaded;
  host::StaticEvent<TranslationAssets&> OnAssetsLoaded;
  // Raised after every scene load of the attached engine.
  host::StaticEvent<const Scene&> OnSceneLoaded;

 private:
  void RequireTable() const;
  void CreateTranslators();
  void LoadResources();
  void LeaveSubscriptions();

  host::Logger& log_;
  host::Engine* engine_ = nullptr;
  // The checked table paired with each values file, or the error that stopped it.
  std::optional<TranslatorConfig> chineseConfig_;
  std::optional<TranslatorConfig> englishConfig_;
  std::exception_ptr tableError_;
  LanguageFileType language_ = LanguageFileType::Chinese;
  std::unordered_map<std::string, std::string> dictionary_;
  std::unique_ptr<TranslationAssets> assets_;
  std::vector<std::unique_ptr<Translator>> translators_;
  std::vector<std::unique_ptr<AssetTranslator<>>> assetTranslators_;
  host::StaticEvent<const std::string&>::HandlerId sceneHandler_ = 0;
  GameLanguage* followedLanguage_ = nullptr;
  host::StaticEvent<GameLanguage::Id>::HandlerId languageHandler_ = 0;
};
