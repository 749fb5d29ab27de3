#include "translation/GameLanguage.h"

void GameLanguage::Set(Id language) {
  if (!fontProblem_.empty()) language = Id::English;
  if (language == current_) return;
  current_ = language;
  changed.Raise(language);
}

std::string_view GameLanguage::Code(Id language) { return language == Id::English ? "en" : "zh"; }

std::optional<GameLanguage::Id> GameLanguage::FromCode(std::string_view code) {
  if (code == "zh") return Id::Chinese;
  if (code == "en") return Id::English;
  return std::nullopt;
}
