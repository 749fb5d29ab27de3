#pragma once

#include <string>
#include <vector>

class GameLanguage;

// What the options screen offers: its pages, each page's rows, and the actions the player can
// rebind. Texts come in both languages (English first).
struct OptionText {
  const char* english = "";
  const char* chinese = "";
  // The text in `language`.
  const char* Get(const GameLanguage& language) const;
};

struct OptionChoice {
  std::string value;  // as stored (a string setting's text, or an int setting's number)
  OptionText text;
};

enum class OptionKind {
  Choice,      // one of `choices` (Left/Right step, Enter steps on)
  Number,      // a float from `min` to `max` in steps of `step`
  Toggle,      // an int setting, 0 or 1
  WindowSize,  // WindowWidth and WindowHeight from the sizes the display allows
  Binding,     // one of RebindableActions(): a keyboard and a gamepad cell
  ResetBindings,
};

struct OptionRow {
  OptionKind kind = OptionKind::Toggle;
  const char* key = "";  // setting key (Choice, Number, Toggle)
  OptionText label;
  std::vector<OptionChoice> choices;
  float min = 0.0f, max = 1.0f, step = 1.0f;
  int decimals = 0;  // Number: digits shown after the point
  int rebind = -1;   // Binding: index into RebindableActions()
};

struct OptionPage {
  OptionText title;
  std::vector<OptionRow> rows;
};

// One binding the player can move: binding `binding` of `action` (see BindingOverride), built in as
// `builtIn`. An empty action: the device has none for this action.
struct RebindTarget {
  std::string action;
  int binding = 0;
  std::string builtIn;
  bool Exists() const { return !action.empty(); }
};

struct RebindableAction {
  OptionText label;
  RebindTarget keyboard;  // keyboard or mouse
  RebindTarget gamepad;
};

class OptionsCatalog {
 public:
  OptionsCatalog() = delete;

  static const std::vector<OptionPage>& Pages();
  static const std::vector<RebindableAction>& RebindableActions();
  // The screen's other texts.
  static const OptionText kTitle, kBack, kOn, kOff, kAutomatic, kNoCap, kDesktop, kPressKey, kPressButton, kReserved,
      kSwapped, kKeyboard, kGamepad, kSignHint, kHelp, kNone;
};
