/*
 * Switches the language, tells listeners about real changes, and finds the language attached to an
 * engine or a shared default.
 */
#include "translation/GameLanguage.h"

#include "host/Engine.h"

void GameLanguage::Attach(host::Engine& engine) { engine.AttachService<GameLanguage>(this); }

const GameLanguage& GameLanguage::Of(const host::Engine& engine) {
  static const GameLanguage shipped;
  const GameLanguage* attached = engine.FindService<GameLanguage>();
  return attached ? *attached : shipped;
}

void GameLanguage::Set(Id language) {
  // Applied before the comparison, so asking for Chinese while already held to English raises
  // nothing.
  if (!fontProblem_.empty()) language = Id::English;
  if (language == current_) return;
  // Stored before the event, so handlers that call Current() see the new language.
  current_ = language;
  changed.Raise(language);
}

std::string_view GameLanguage::Code(Id language) { return language == Id::English ? "en" : "zh"; }

std::optional<GameLanguage::Id> GameLanguage::FromCode(std::string_view code) {
  if (code == "zh") return Id::Chinese;
  if (code == "en") return Id::English;
  return std::nullopt;
}
