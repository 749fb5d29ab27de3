#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/StaticEvent.h"

// The language the game shows its texts in for this run: Chinese (as shipped) or English. Chosen at
// start from --language, else the setting "Language"; English for the whole run (not saved) when no
// font with the Chinese glyphs is found. The options screen changes it while the game runs.
class GameLanguage {
 public:
  GameLanguage() = delete;

  enum class Id { Chinese, English };

  static Id Current() { return current_; }
  static bool English() { return current_ == Id::English; }
  // Switches the language; raises `changed` when it is another one.
  static void Set(Id language);

  // "zh" / "en" (the setting's and the command line's values).
  static std::string_view Code(Id language);
  static std::optional<Id> FromCode(std::string_view code);

  // Set when the fonts cannot draw Chinese: what the main menu says about it, once per run ("" when
  // all is well). While set, the game stays in English.
  static const std::string& FontProblem() { return fontProblem_; }
  static void SetFontProblem(std::string problem) { fontProblem_ = std::move(problem); }

  // `text` in the current language: `english` or `chinese`.
  static const char* Pick(const char* english, const char* chinese) { return English() ? english : chinese; }

  // Raised after the language changed, with the new one.
  static inline host::StaticEvent<Id> changed;

 private:
  static inline Id current_ = Id::Chinese;
  static inline std::string fontProblem_;
};
