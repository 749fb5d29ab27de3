#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/SceneObject.h"

namespace host {
class Button;
class Image;
class InputDevices;
class Text;
}  // namespace host

struct OptionRow;

// The options screen, opened from the main menu and the pause menu: pages of settings (general and
// display, picture, sound, controls with key rebinding, accessibility), each saved in the settings
// store and put into effect at once. It draws itself on a canvas of its own, made the first time it opens.
//
// Mouse and touch: the tabs, the "<" and ">" beside a value, a row (steps it on), a binding cell
// (waits for the new control), Back. Keyboard: Up and Down choose a row (above the first: the tabs,
// below the last: Back), Left and Right change the value (or the page, or the binding column), Enter
// selects, Tab and Page Up/Down turn the page, Esc or Backspace leaves. Gamepad: the d-pad or the
// left stick, A selects, B leaves, the shoulder buttons turn the page.
class OptionsMenu : public host::Component, public host::Updates {
 public:
  static inline host::Ref<OptionsMenu> instance;

  // Sorting order of its canvas (above the HUD and the menus).
  int sortingOrder = 30;

  void Open();
  void Close();
  bool IsOpen() const { return open_; }
  // Whether this frame's Esc (or the pause button) belongs to the screen: it is open, or it was
  // closed during this frame. The pause menu leaves such a press alone.
  static bool TakesEscape();

  // Where the selection is: the page, the row (-1 the tabs, the row count: Back) and, on a binding
  // row, the column (0 keyboard, 1 gamepad).
  int Page() const { return page_; }
  int Row() const { return row_; }
  int Column() const { return column_; }
  // The row's value as shown (for tests and the screen itself).
  std::string ValueText(int page, int row) const;
  // The text below the rows: conflicts, the prompt while waiting for a control.
  const std::string& Status() const { return status_; }
  bool WaitingForControl() const { return capture_.has_value(); }

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void OnUpdate() override;

 private:
  struct RowWidgets {
    host::Ref<host::SceneObject> root;
    host::Ref<host::Image> background;
    host::Ref<host::Text> label;
    host::Ref<host::Text> value;
    host::Ref<host::SceneObject> less;
    host::Ref<host::SceneObject> more;
    host::Ref<host::SceneObject> cells[2];
    host::Ref<host::Text> cellTexts[2];
    host::Ref<host::Image> cellImages[2];
  };
  struct Capture {
    int rebind = 0;
    bool gamepad = false;
    long long sinceFrame = 0;
    double startedAt = 0.0;
  };

  void Build();
  void Refresh();
  const OptionRow* CurrentRow() const;
  int RowCount() const;
  void SetPage(int page);
  void Select(int row);
  void Change(int row, int direction);
  void Activate(int row);
  void HandleKeys(const host::InputDevices& devices);
  void StartCapture(int rebind, bool gamepad);
  void FinishCapture(const std::string& path);
  void UpdateCapture(const host::InputDevices& devices);
  void ResetBindings();
  void StoreBindings(const std::vector<std::string>& keyboard, const std::vector<std::string>& gamepad);
  void Changed(const char* key);
  void EmitScreen(bool shown) const;

  bool open_ = false;
  int page_ = 0;
  int row_ = 0;
  int column_ = 0;
  std::string status_;
  std::optional<Capture> capture_;
  float stickX_ = 0.0f, stickY_ = 0.0f;  // last frame's left stick, for single steps
  float triggers_[2] = {0.0f, 0.0f};     // last frame's triggers, while waiting for a control
  long long closedFrame_ = -1;
  host::Ref<host::SceneObject> canvas_;
  std::vector<host::Ref<host::Image>> tabImages_;
  std::vector<host::Ref<host::Text>> tabTexts_;
  std::vector<RowWidgets> rows_;
  host::Ref<host::Text> title_;
  host::Ref<host::Text> status_text_;
  host::Ref<host::Text> help_;
  host::Ref<host::Text> backText_;
  host::Ref<host::Image> backImage_;
  host::Ref<host::SceneObject> columnHeader_;
  host::Ref<host::Text> columnTexts_[2];
  host::Ref<host::SceneObject> sign_;
  host::Ref<host::Image> signMark_;
  host::Ref<host::Text> signHint_;
};
