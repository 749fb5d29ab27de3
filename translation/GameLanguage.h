#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "host/StaticEvent.h"

namespace host {
class Engine;
}

// The language the game shows its texts in for this run: Chinese (as shipped) or English. Chosen at
// start from --language, else the setting "Language"; English for the whole run (not saved) when no
// font with the Chinese glyphs is found. The options screen changes it while the game runs. One per
// engine, made fresh with it (app/GameServices owns the game's) and reached through it.
class GameLanguage {
 public:
  enum class Id { Chinese, English };

  GameLanguage() = default;
  GameLanguage(const GameLanguage&) = delete;
  GameLanguage& operator=(const GameLanguage&) = delete;

  // Joins `engine`: reachable as engine.FindService<GameLanguage>().
  void Attach(host::Engine& engine);
  // The language of `engine`'s run: the attached one, else the shipped one (Chinese, no font problem).
  static const GameLanguage& Of(const host::Engine& engine);

  Id Current() const { return current_; }
  bool English() const { return current_ == Id::English; }
  // Switches the language; raises `changed` when it is another one.
  void Set(Id language);

  // "zh" / "en" (the setting's and the command line's values).
  static std::string_view Code(Id language);
  static std::optional<Id> FromCode(std::string_view code);

  // Set when the fonts cannot draw Chinese: what the main menu says about it, once per run ("" when
  // all is well). While set, the game stays in English.
  const std::string& FontProblem() const { return fontProblem_; }
  void SetFontProblem(std::string problem) { fontProblem_ = std::move(problem); }

  // `text` in the current language: `english` or `chinese`.
  const char* Pick(const char* english, const char* chinese) const { return English() ? english : chinese; }

  // Raised after the language changed, with the new one.
  host::StaticEvent<Id> changed;

 private:
  Id current_ = Id::Chinese;
  std::string fontProblem_;
};
