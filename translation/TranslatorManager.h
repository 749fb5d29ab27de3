#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "translation/GameLanguage.h"
#include "host/StaticEvent.h"
#include "translation/AssetTranslator.h"
#include "translation/TranslatorConfig.h"
#include "translation/Translator.h"

namespace host {
class Engine;
class Logger;
}  // namespace host

class Scene;
class TranslationAssets;

// The entry point of the translation layer: the type/token table, the translation dictionary filled
// from the language files, the translator objects and the start-up sequence. Static; its state lives
// for the whole run.
class TranslatorManager {
 public:
  // Steps into every element of an array or list.
  static constexpr std::string_view IterToken = "[]";
  // Steps into every value of a dictionary.
  static constexpr std::string_view KVToken = "{}";

  // The table of the rows the game declares (TranslatableFields) with the language of the run
  // (Chinese unless GameLanguage was English when Init ran, or switched since), built and checked on
  // first use. If a rule fails,
  // this and every other use of the manager throw the rule's error (std::invalid_argument).
  static const TranslatorConfig& Config();

  // Start-up, once, before the first scene loads: reads the language files of `engine`'s resources
  // folder into the dictionary, follows the engine's scene loads, makes the translators and loads
  // and translates the asset list. OnTranslatorInitEnd is raised in every case; then a failure
  // goes on to the caller. The engine must outlive the manager's use of it (see Reset).
  static void Init(host::Engine& engine);

  // The translation of `source`: looked up without its surrounding spaces (U+0020), which are put
  // back around the translation. A text without entry comes back without those spaces; an empty or
  // white-space text comes back unchanged.
  static std::string GetString(const std::string& source);

  // Turns the texts of every loaded scene object and listed template over to `language` and pairs the
  // key file with its file from then on. Init subscribes it to GameLanguage::changed.
  static void SwitchLanguage(GameLanguage::Id language);

  // One of every concrete Translator and AssetTranslator, made by Init.
  static const std::vector<std::unique_ptr<Translator>>& Translators();
  static const std::vector<std::unique_ptr<AssetTranslator<>>>& AssetTranslators();
  // The asset list loaded by Init, or null when the resources folder has none.
  static TranslationAssets* Assets();

  // Where the layer writes: the engine's log after Init; before, a log of the layer's own.
  static host::Logger& Log();

  // Back to the state before Init: the dictionary emptied, the translators dropped (they unsubscribe),
  // the asset list and the engine forgotten. For tests and for a new engine; call it before the engine
  // given to Init is destroyed.
  static void Reset();

  static inline host::StaticEvent<> OnTranslatorInitStart;
  static inline host::StaticEvent<> OnTranslatorInitEnd;
  static inline host::StaticEvent<> OnTranslatorLoaded;
  static inline host::StaticEvent<TranslationAssets&> OnAssetsLoaded;
  // Raised after every scene load of the engine given to Init.
  static inline host::StaticEvent<const Scene&> OnSceneLoaded;

 private:
  static void CreateTranslators();
  static void LoadResources(host::Engine& engine);
};
