/*
 * Runs the options screen: a canvas of tabs and a fixed set of nine rows that Refresh fills from
 * OptionsCatalog for the current page. OnUpdate passes input to HandleKeys or, while a new control
 * is awaited, to UpdateCapture; mouse clicks arrive through the listeners set in Build. Changes go
 * to the SettingsStore first, then take effect in the game, and Refresh redraws from the stored
 * values. The selection is page_, row_ and column_, where row_ is -1 on the tabs and RowCount() on
 * the Back button.
 */
#include "game/presentation/OptionsMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/GameSingleton.h"
#include "translation/GameLanguage.h"
#include "game/flow/GameSettings.h"
#include "game/flow/SettingSlider.h"
#include "game/presentation/OptionsApplier.h"
#include "game/presentation/OptionsCatalog.h"
#include "host/Engine.h"
#include "host/GameTime.h"
#include "host/input/InputDevices.h"
#include "host/platform/CursorState.h"
#include "host/platform/DisplayInfo.h"
#include "host/platform/NumberFormat.h"
#include "host/platform/SettingsStore.h"
#include "host/registry/TypeBuilder.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "input/BindingOverrides.h"
#include "input/ControlBindings.h"
#include "input/ModalScreen.h"

namespace {

using G = GameSettings;

// The Controls page fills all nine. The last row is centred at 262 - 8 * 76 = -346 and ends at
// -379, just above the status line, whose top edge is at -383.
constexpr int kMaxRows = 9;
constexpr float kRowTop = 262.0f;
constexpr float kRowStep = 76.0f;
// Seconds of real time a binding cell waits for a control.
constexpr double kCaptureTimeout = 8.0;

const host::Color kBackdrop{0.05f, 0.03f, 0.03f, 0.985f};
const host::Color kRowColor{0.16f, 0.13f, 0.12f, 1.0f};
const host::Color kSelectedColor{0.45f, 0.22f, 0.16f, 1.0f};
const host::Color kCellColor{0.24f, 0.2f, 0.18f, 1.0f};
const host::Color kSelectedCellColor{0.72f, 0.36f, 0.22f, 1.0f};
const host::Color kTextColor{0.94f, 0.9f, 0.84f, 1.0f};
const host::Color kValueColor{0.94f, 0.78f, 0.44f, 1.0f};
const host::Color kDimColor{0.7f, 0.66f, 0.6f, 1.0f};

// Positions and sizes are in units of the 1920 x 1080 reference resolution set in Build.
host::SceneObject& Make(host::Engine& engine, const std::string& name, host::SceneObject& parent, glm::vec2 position,
                        glm::vec2 size) {
  host::SceneObject& object = engine.CreateObject(name, &parent.GetTransform());
  auto& rect = object.AddComponent<host::RectTransform>();
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return object;
}

host::Image& AddImage(host::SceneObject& object, host::Color color, float radius = 0.0f) {
  auto& image = object.AddComponent<host::Image>();
  image.color = color;
  image.cornerRadius = radius;
  return image;
}

host::Text& AddText(host::SceneObject& object, int size, host::TextAnchor alignment, host::Color color) {
  auto& text = object.AddComponent<host::Text>();
  text.fontSize = size;
  text.alignment = alignment;
  text.color = color;
  // Texts lie over buttons; as a raycast target a text could catch the click meant for the button.
  text.raycastTarget = false;
  // Texts such as the "<" of the Less button must appear as written and not be read as markup.
  text.richText = false;
  return text;
}

// A text filling its parent.
host::Text& AddLabel(host::Engine& engine, host::SceneObject& parent, int size, host::TextAnchor alignment,
                     host::Color color) {
  host::SceneObject& object = engine.CreateObject("Label", &parent.GetTransform());
  return AddText(object, size, alignment, color);
}

// The buffer holds the pattern and both arguments in full, so nothing is cut. The pattern may
// contain up to two %s and no other conversion; with a single %s, `b` is ignored.
std::string Format(const char* pattern, const std::string& a, const std::string& b = {}) {
  std::vector<char> buffer(std::string(pattern).size() + a.size() + b.size() + 8);
  std::snprintf(buffer.data(), buffer.size(), pattern, a.c_str(), b.c_str());
  return buffer.data();
}

std::string FormatNumber(float value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
  return text;
}

// The window sizes offered: common ones that fit the desktop, and the desktop's own.
std::vector<glm::ivec2> WindowSizes(glm::ivec2 desktop) {
  static const glm::ivec2 common[] = {{1024, 576},  {1280, 720},  {1366, 768}, {1600, 900},
                                      {1920, 1080}, {2560, 1440}, {3840, 2160}};
  // A 1920 x 1080 desktop gives 1024 x 576, 1280 x 720, 1366 x 768, 1600 x 900 and 1920 x 1080.
  // The desktop's own size is left out of the loop so that it is not listed twice, and added after
  // it, so the list is never empty.
  std::vector<glm::ivec2> sizes;
  for (const glm::ivec2& size : common)
    if (size.x <= desktop.x && size.y <= desktop.y && size != desktop) sizes.push_back(size);
  sizes.push_back(desktop);
  // Ordered by area, because Change finds the current size in this list by comparing areas.
  std::sort(sizes.begin(), sizes.end(), [](glm::ivec2 a, glm::ivec2 b) { return a.x * a.y < b.x * b.y; });
  return sizes;
}

// Without a display service the default size of DisplayInfo stands in.
glm::ivec2 Desktop(const host::Engine& engine) {
  const host::DisplayInfo* display = engine.FindService<host::DisplayInfo>();
  return display ? display->desktopSize : host::DisplayInfo{}.desktopSize;
}

// An empty path means the action has no control on this device; NameOf turns it into a dash.
std::string PathOf(const BindingOverrides& overrides, const RebindTarget& target) {
  return target.Exists() ? overrides.PathFor(target.action, target.binding, target.builtIn) : std::string();
}

std::string NameOf(const std::string& path, const GameLanguage& language) {
  if (path.empty()) return OptionsCatalog::kNone.Get(language);
  // A control without a display name is shown by its raw path.
  return ControlBindings::KeyName(path).value_or(path);
}

// Keys kept for walking and for the window (and Esc, which cancels the wait).
const char* ReservedFor(std::string_view path, const GameLanguage& language) {
  static const std::pair<const char*, OptionText> reserved[] = {
      {"<Keyboard>/w", {"walking", "行走"}},
      {"<Keyboard>/a", {"walking", "行走"}},
      {"<Keyboard>/s", {"walking", "行走"}},
      {"<Keyboard>/d", {"walking", "行走"}},
      {"<Keyboard>/upArrow", {"walking", "行走"}},
      {"<Keyboard>/downArrow", {"walking", "行走"}},
      {"<Keyboard>/leftArrow", {"walking", "行走"}},
      {"<Keyboard>/rightArrow", {"walking", "行走"}},
      {"<Keyboard>/f3", {"the frame times", "帧时间"}},
      {"<Keyboard>/f10", {"the spawn point", "出生点"}},
      {"<Keyboard>/f11", {"fullscreen", "全屏"}},
      {"<Keyboard>/f12", {"screenshots", "截图"}},
  };
  // Matches the exact spelling UpdateCapture builds. The table lists keyboard paths alone, so
  // mouse and gamepad controls get null, which means free to bind.
  for (const auto& [key, what] : reserved)
    if (path == key) return what.Get(language);
  return nullptr;
}

}  // namespace

// Still true in the frame the screen closed: a component that looks at Escape later in that frame
// would otherwise take the same press for its own.
bool OptionsMenu::TakesEscape() {
  const OptionsMenu* menu = instance.Get();
  if (!menu) return false;
  return menu->open_ || menu->closedFrame_ == static_cast<long long>(menu->Time().FrameCount());
}

void OptionsMenu::OnCreate() { ClaimSingleton(instance, *this, DuplicateRemoval::Component); }

// Stored levels and the field of view must apply even in a scene where the screen is never opened.
void OptionsMenu::OnStart() { OptionsApplier::ApplyAtSceneStart(GetEngine()); }

// The canvas is created without a parent, so it does not go away with this component's object.
void OptionsMenu::OnDestroy() {
  if (host::SceneObject* canvas = canvas_.Get()) GetEngine().Destroy(*canvas);
}

// Creates the widgets once and leaves most texts empty, since Refresh writes them in the current
// language. Later code assumes that a non-null canvas_ means everything here exists.
void OptionsMenu::Build() {
  host::Engine& engine = GetEngine();
  host::SceneObject& root = engine.CreateObject("Options Canvas");
  canvas_ = &root;
  auto& canvas = root.AddComponent<host::Canvas>();
  canvas.sortingOrder = sortingOrder;
  canvas.referenceResolution = {1920.0f, 1080.0f};
  canvas.matchWidthOrHeight = 0.5f;
  root.AddComponent<ModalScreen>();
  host::SceneObject& backdrop = engine.CreateObject("Backdrop", &root.GetTransform());
  AddImage(backdrop, kBackdrop);

  host::SceneObject& title = Make(engine, "Title", backdrop, {0, 470}, {1200, 90});
  title_ = &AddText(title, 64, host::TextAnchor::MiddleCenter, kTextColor);

  const auto& pages = OptionsCatalog::Pages();
  const float tabWidth = 300.0f, tabGap = 16.0f;
  // Centre of the first tab when the strip is centred on 0. Five tabs are 5 * 316 - 16 = 1564
  // wide, so the first sits at -782 + 150 = -632 and the last at 632.
  const float tabsLeft = -(static_cast<float>(pages.size()) * (tabWidth + tabGap) - tabGap) / 2.0f + tabWidth / 2.0f;
  for (size_t i = 0; i < pages.size(); ++i) {
    host::SceneObject& tab =
        Make(engine, "Tab", backdrop, {tabsLeft + static_cast<float>(i) * (tabWidth + tabGap), 385}, {tabWidth, 66});
    tabImages_.emplace_back(&AddImage(tab, kRowColor, 12));
    // `i` is captured by value because the listener runs long after the loop has ended.
    tab.AddComponent<host::Button>().AddListener([this, i] {
      SetPage(static_cast<int>(i));
      Select(-1);
    });
    tabTexts_.emplace_back(&AddLabel(engine, tab, 32, host::TextAnchor::MiddleCenter, kTextColor));
  }

  host::SceneObject& header = Make(engine, "Column Header", backdrop, {0, 318}, {1400, 40});
  columnHeader_ = &header;
  // The offsets 170 and 530 match those of the binding cells in the rows, so each heading stands
  // over its column.
  for (int c = 0; c < 2; ++c) {
    host::SceneObject& cell = Make(engine, "Column", header, {c == 0 ? 170.0f : 530.0f, 0}, {330, 40});
    columnTexts_[c] = &AddText(cell, 26, host::TextAnchor::MiddleCenter, kDimColor);
  }

  // Every row gets both sets of widgets, the stepper with its value and the two binding cells;
  // Refresh shows the set that suits the row's kind.
  for (int i = 0; i < kMaxRows; ++i) {
    RowWidgets widgets;
    host::SceneObject& row = Make(engine, "Row", backdrop, {0, kRowTop - static_cast<float>(i) * kRowStep}, {1400, 66});
    widgets.root = &row;
    widgets.background = &AddImage(row, kRowColor, 10);
    // A click on the row does the same as Enter on it, so clicking a toggle flips it.
    row.AddComponent<host::Button>().AddListener([this, i] {
      Select(i);
      Activate(i);
    });
    host::SceneObject& label = Make(engine, "Label", row, {-330, 0}, {680, 66});
    widgets.label = &AddText(label, 32, host::TextAnchor::MiddleLeft, kTextColor);
    host::SceneObject& less = Make(engine, "Less", row, {70, 0}, {64, 52});
    AddImage(less, kCellColor, 8);
    less.AddComponent<host::Button>().AddListener([this, i] {
      Select(i);
      Change(i, -1);
    });
    AddLabel(engine, less, 34, host::TextAnchor::MiddleCenter, kTextColor).SetText("<");
    widgets.less = &less;
    host::SceneObject& value = Make(engine, "Value", row, {380, 0}, {520, 66});
    widgets.value = &AddText(value, 32, host::TextAnchor::MiddleCenter, kValueColor);
    host::SceneObject& more = Make(engine, "More", row, {670, 0}, {64, 52});
    AddImage(more, kCellColor, 8);
    more.AddComponent<host::Button>().AddListener([this, i] {
      Select(i);
      Change(i, 1);
    });
    AddLabel(engine, more, 34, host::TextAnchor::MiddleCenter, kTextColor).SetText(">");
    widgets.more = &more;
    for (int c = 0; c < 2; ++c) {
      host::SceneObject& cell = Make(engine, "Binding", row, {c == 0 ? 170.0f : 530.0f, 0}, {330, 54});
      widgets.cellImages[c] = &AddImage(cell, kCellColor, 8);
      cell.AddComponent<host::Button>().AddListener([this, i, c] {
        Select(i);
        // Must be set before Activate, which reads column_ to tell the keyboard cell (0) from the
        // gamepad cell (1).
        column_ = c;
        Activate(i);
      });
      widgets.cellTexts[c] = &AddLabel(engine, cell, 30, host::TextAnchor::MiddleCenter, kValueColor);
      widgets.cells[c] = &cell;
    }
    rows_.push_back(widgets);
  }

  // The brightness sample: a sign a shade above black on black, as the final pass shows it.
  host::SceneObject& sign = Make(engine, "Brightness Sample", backdrop, {0, -130}, {420, 190});
  // Shown on the picture page, below its three rows: the third ends at 262 - 2 * 76 - 33 = 77, and
  // the sign's top edge is at -130 + 95 = -35.
  sign_ = &sign;
  AddImage(sign, {0.0f, 0.0f, 0.0f, 1.0f});
  host::SceneObject& mark = Make(engine, "Sign", sign, {0, 0}, {110, 110});
  // A radius of 55 on a square of 110 makes a disc. The colour is a starting value that Refresh
  // replaces.
  signMark_ = &AddImage(mark, {0.02f, 0.02f, 0.02f, 1.0f}, 55.0f);
  host::SceneObject& hint = Make(engine, "Sign Hint", backdrop, {0, -250}, {1000, 44});
  signHint_ = &AddText(hint, 28, host::TextAnchor::MiddleCenter, kDimColor);

  host::SceneObject& status = Make(engine, "Status", backdrop, {0, -408}, {1600, 50});
  status_text_ = &AddText(status, 30, host::TextAnchor::MiddleCenter, kValueColor);

  host::SceneObject& back = Make(engine, "Back", backdrop, {-620, -482}, {300, 70});
  backImage_ = &AddImage(back, kRowColor, 12);
  back.AddComponent<host::Button>().AddListener([this] { Close(); });
  backText_ = &AddLabel(engine, back, 36, host::TextAnchor::MiddleCenter, kTextColor);
  host::SceneObject& help = Make(engine, "Help", backdrop, {170, -482}, {1200, 50});
  help_ = &AddText(help, 24, host::TextAnchor::MiddleLeft, kDimColor);

  // Stays hidden until Open has filled in the texts.
  root.SetActive(false);
}

void OptionsMenu::Open() {
  if (open_) return;
  // Made on first use: a scene that never shows the screen carries none of its objects.
  if (!canvas_) Build();
  open_ = true;
  // Starts without an awaited control or an old message.
  capture_.reset();
  status_.clear();
  // Keeps the page of the last visit, while the selection goes back to the first row.
  SetPage(page_);
  Select(0);
  canvas_->SetActive(true);
  // The mouse needs a free cursor to click the widgets.
  if (auto* cursor = GetEngine().FindService<host::CursorState>()) cursor->Release();
  EmitScreen(true);
}

void OptionsMenu::Close() {
  if (!open_) return;
  open_ = false;
  capture_.reset();
  // Lets TakesEscape recognise the closing frame.
  closedFrame_ = static_cast<long long>(Time().FrameCount());
  if (canvas_) canvas_->SetActive(false);
  GetEngine().Settings().Save();
  // The menu beneath shows what the screen changed (the volume and sensitivity sliders).
  for (host::SceneObject* object : GetEngine().Objects())
    if (SettingSlider* slider = object->GetComponent<SettingSlider>(); slider && slider->IsActiveAndEnabled())
      slider->Refresh();
  EmitScreen(false);
}

void OptionsMenu::EmitScreen(bool shown) const { GetEngine().Emit("screen", {{"name", "options"}, {"shown", shown}}); }

int OptionsMenu::RowCount() const {
  return static_cast<int>(OptionsCatalog::Pages()[static_cast<size_t>(page_)].rows.size());
}

// Null while the selection is on the tabs or on Back, which have no catalog row.
const OptionRow* OptionsMenu::CurrentRow() const {
  const auto& rows = OptionsCatalog::Pages()[static_cast<size_t>(page_)].rows;
  return row_ >= 0 && row_ < static_cast<int>(rows.size()) ? &rows[static_cast<size_t>(row_)] : nullptr;
}

void OptionsMenu::SetPage(int page) {
  const int count = static_cast<int>(OptionsCatalog::Pages().size());
  // Wraps both ways; `count` is added because % keeps the sign in C++. With five pages, -1 becomes
  // (-1 + 5) % 5 = 4 and 5 becomes 0.
  page_ = (page % count + count) % count;
  // Leaves row_ as it was, although the new page may have fewer rows; the callers follow up with
  // Select.
  column_ = 0;
  Refresh();
}

void OptionsMenu::Select(int row) {
  // Stops at both ends instead of wrapping: Up on the tabs and Down on Back change nothing.
  row_ = std::clamp(row, -1, RowCount());
  Refresh();
}

std::string OptionsMenu::ValueText(int page, int rowIndex) const {
  const OptionRow& row = OptionsCatalog::Pages()[static_cast<size_t>(page)].rows[static_cast<size_t>(rowIndex)];
  const host::SettingsStore& settings = GetEngine().Settings();
  const GameLanguage& language = GameLanguage::Of(GetEngine());
  switch (row.kind) {
    case OptionKind::Toggle:
      return G::GetBool(settings, row.key) ? OptionsCatalog::kOn.Get(language) : OptionsCatalog::kOff.Get(language);
    case OptionKind::Number: return FormatNumber(G::GetFloat(settings, row.key), row.decimals);
    case OptionKind::Choice: {
      const G::Key* key = G::Find(row.key);
      // Choices store their value as text, so an int setting is turned into text before the
      // comparison: a cap of 60 matches "60".
      const std::string stored = key && key->type == G::Type::Int ? std::to_string(G::GetInt(settings, row.key))
                                                                  : G::GetString(settings, row.key);
      for (const OptionChoice& choice : row.choices)
        if (choice.value == stored) return choice.text.Get(language);
      // A stored value that is not among the choices is shown as it is: a cap of 75 reads "75".
      return stored;
    }
    case OptionKind::WindowSize: {
      const glm::ivec2 size(G::GetInt(settings, G::WindowWidth), G::GetInt(settings, G::WindowHeight));
      std::string text = std::to_string(size.x) + " x " + std::to_string(size.y);
      if (size == Desktop(GetEngine())) text += std::string(" (") + OptionsCatalog::kDesktop.Get(language) + ")";
      return text;
    }
    case OptionKind::Binding: {
      const RebindableAction& action = OptionsCatalog::RebindableActions()[static_cast<size_t>(row.rebind)];
      const BindingOverrides& overrides = BindingOverrides::Of(GetEngine());
      return NameOf(PathOf(overrides, action.keyboard), language) + " | " +
             NameOf(PathOf(overrides, action.gamepad), language);
    }
    case OptionKind::ResetBindings: return {};
  }
  return {};
}

// Redraws the whole screen from the selection, the capture and the stored settings, so callers
// change their state first and then call this. Before Build there is nothing to draw, and it
// returns.
void OptionsMenu::Refresh() {
  if (!canvas_) return;
  const GameLanguage& language = GameLanguage::Of(GetEngine());
  const BindingOverrides& overrides = BindingOverrides::Of(GetEngine());
  const auto& pages = OptionsCatalog::Pages();
  const OptionPage& page = pages[static_cast<size_t>(page_)];
  title_->SetText(OptionsCatalog::kTitle.Get(language));
  for (size_t i = 0; i < tabTexts_.size(); ++i) {
    tabTexts_[i]->SetText(pages[i].title.Get(language));
    // The current page's tab has the selection colour while the selection is on the tabs and a
    // paler one while it is further down; the other tabs keep the plain row colour.
    tabImages_[i]->color = static_cast<int>(i) == page_ ? (row_ == -1 ? kSelectedColor : kCellColor) : kRowColor;
  }
  bool bindings = false;
  for (int i = 0; i < kMaxRows; ++i) {
    RowWidgets& widgets = rows_[static_cast<size_t>(i)];
    const bool shown = i < static_cast<int>(page.rows.size());
    widgets.root->SetActive(shown);
    if (!shown) continue;
    const OptionRow& row = page.rows[static_cast<size_t>(i)];
    const bool binding = row.kind == OptionKind::Binding;
    bindings = bindings || binding;
    // The value and its arrows share their space with the binding cells, so a row shows one set or
    // the other, and the reset row shows neither.
    const bool stepped = row.kind != OptionKind::Binding && row.kind != OptionKind::ResetBindings;
    widgets.background->color = i == row_ ? kSelectedColor : kRowColor;
    widgets.label->SetText(row.label.Get(language));
    widgets.value->GetOwner().SetActive(stepped);
    widgets.less->SetActive(stepped);
    widgets.more->SetActive(stepped);
    if (stepped) widgets.value->SetText(ValueText(page_, i));
    for (int c = 0; c < 2; ++c) {
      widgets.cells[c]->SetActive(binding);
      if (!binding) continue;
      const RebindableAction& action = OptionsCatalog::RebindableActions()[static_cast<size_t>(row.rebind)];
      const RebindTarget& target = c == 0 ? action.keyboard : action.gamepad;
      // Compares the action and the device, so the dots appear in the one cell that waits and not
      // in its neighbour.
      const bool waiting = capture_ && capture_->rebind == row.rebind && capture_->gamepad == (c == 1);
      widgets.cellTexts[c]->SetText(waiting ? "..." : NameOf(PathOf(overrides, target), language));
      widgets.cellImages[c]->color = i == row_ && c == column_ ? kSelectedCellColor : kCellColor;
    }
  }
  columnHeader_->SetActive(bindings);
  columnTexts_[0]->SetText(OptionsCatalog::kKeyboard.Get(language));
  columnTexts_[1]->SetText(OptionsCatalog::kGamepad.Get(language));
  // The sample on the picture page follows the brightness the way the final pass does.
  const bool picture = page.rows.size() > 1 && page.rows[1].key == std::string_view(G::Brightness);
  sign_->SetActive(picture);
  signHint_->GetOwner().SetActive(picture);
  if (picture) {
    // Raises the dark shade to 1 / brightness: at 1 it stays 0.02, at 2 it becomes about 0.14, and
    // at 0.5 it drops to 0.0004.
    const float level = std::pow(0.02f, 1.0f / G::GetFloat(GetEngine().Settings(), G::Brightness));
    signMark_->color = {level, level, level, 1.0f};
    signHint_->SetText(OptionsCatalog::kSignHint.Get(language));
  }
  status_text_->SetText(status_);
  backText_->SetText(OptionsCatalog::kBack.Get(language));
  // RowCount() differs between pages, so the index that stands for Back moves with the page.
  backImage_->color = row_ == RowCount() ? kSelectedColor : kRowColor;
  help_->SetText(OptionsCatalog::kHelp.Get(language));
}

// Call it after the new value is in the store. Apply comes before the font check and the redraw,
// because for the language it switches the texts that Refresh then reads.
void OptionsMenu::Changed(const char* key) {
  host::SettingsStore& settings = GetEngine().Settings();
  settings.Save();
  OptionsApplier::Apply(GetEngine(), key);
  // Without a font for Chinese the run stays in English (the choice is kept for the next run).
  const std::string& problem = GameLanguage::Of(GetEngine()).FontProblem();
  if (key == std::string_view(G::Language) && !problem.empty()) status_ = problem;
  Refresh();
}

// Moves a row's value one step, with `direction` -1 or 1. Indices outside the page's rows are
// ignored, so Left and Right do nothing on Back.
void OptionsMenu::Change(int rowIndex, int direction) {
  if (rowIndex < 0 || rowIndex >= RowCount()) return;
  const OptionRow& row = OptionsCatalog::Pages()[static_cast<size_t>(page_)].rows[static_cast<size_t>(rowIndex)];
  host::SettingsStore& settings = GetEngine().Settings();
  // A message from an earlier action, such as a swapped control, should not outlast the next
  // change.
  status_.clear();
  switch (row.kind) {
    // With two states, both directions mean the same: flip.
    case OptionKind::Toggle:
      settings.SetInt(row.key, G::GetBool(settings, row.key) ? 0 : 1);
      Changed(row.key);
      break;
    case OptionKind::Number: {
      const float now = G::GetFloat(settings, row.key);
      // Steps land on the grid of `step` from `min`.
      const float steps = std::round((now - row.min) / row.step) + static_cast<float>(direction);
      // A value off the grid is rounded onto it before the step: volume 52 with step 5 counts as
      // 10 steps, so Right gives 55 and Left gives 45. The clamp holds the result at the ends of
      // the range.
      const float next = std::clamp(row.min + steps * row.step, row.min, row.max);
      // At an end of the range nothing changes, so nothing is saved or applied.
      if (next == now) break;
      // Cuts off float noise behind the third decimal; a row with a step finer than 0.001 would
      // lose it here.
      settings.SetFloat(row.key, std::round(next * 1000.0f) / 1000.0f);
      Changed(row.key);
      break;
    }
    case OptionKind::Choice: {
      const G::Key* key = G::Find(row.key);
      const bool isInt = key && key->type == G::Type::Int;
      const std::string stored = isInt ? std::to_string(G::GetInt(settings, row.key)) : G::GetString(settings, row.key);
      // A stored value that matches no choice counts as the first one: from a cap of 75, Right
      // goes to the second choice.
      int index = 0;
      for (size_t i = 0; i < row.choices.size(); ++i)
        if (row.choices[i].value == stored) index = static_cast<int>(i);
      const int count = static_cast<int>(row.choices.size());
      // Wraps at both ends: with six frame caps, Left from the first gives (0 - 1 + 6) % 6 = 5,
      // the last.
      const std::string& next = row.choices[static_cast<size_t>(((index + direction) % count + count) % count)].value;
      // The choices of an int setting must be numbers as text, since std::stoi throws on anything
      // else. For a text setting whose default is computed, an empty choice deletes the entry, so
      // that the default counts again.
      if (isInt)
        settings.SetInt(row.key, std::stoi(next));
      else if (next.empty() && key && key->defaultIsComputed)
        settings.Delete(row.key);
      else
        settings.SetString(row.key, next);
      Changed(row.key);
      break;
    }
    case OptionKind::WindowSize: {
      const std::vector<glm::ivec2> sizes = WindowSizes(Desktop(GetEngine()));
      const glm::ivec2 now(G::GetInt(settings, G::WindowWidth), G::GetInt(settings, G::WindowHeight));
      // Stays -1 when the window is smaller than every size offered; the clamp below then gives
      // the smallest size for either direction.
      int index = -1;
      for (size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i].x * sizes[i].y <= now.x * now.y) index = static_cast<int>(i);
      if (index >= 0 && sizes[static_cast<size_t>(index)] != now && direction > 0)
        index -= 1;  // between two: step to the next
      const int next = std::clamp(index + direction, 0, static_cast<int>(sizes.size()) - 1);
      // Width and height are both set before the single Changed call, so one save stores the
      // matching pair.
      settings.SetInt(G::WindowWidth, sizes[static_cast<size_t>(next)].x);
      settings.SetInt(G::WindowHeight, sizes[static_cast<size_t>(next)].y);
      Changed(G::WindowWidth);
      break;
    }
    case OptionKind::Binding:
      // Here Left and Right choose the device cell and touch no setting; without wrapping, Right
      // on the gamepad cell stays there.
      column_ = std::clamp(column_ + direction, 0, 1);
      Refresh();
      break;
    case OptionKind::ResetBindings: break;
  }
}

void OptionsMenu::Activate(int rowIndex) {
  // Back has the index just past the last row, so it must be handled before that index is used to
  // look up a row.
  if (rowIndex == RowCount()) {
    Close();
    return;
  }
  if (rowIndex < 0 || rowIndex > RowCount()) return;
  const OptionRow& row = OptionsCatalog::Pages()[static_cast<size_t>(page_)].rows[static_cast<size_t>(rowIndex)];
  switch (row.kind) {
    case OptionKind::Binding: {
      const RebindableAction& action = OptionsCatalog::RebindableActions()[static_cast<size_t>(row.rebind)];
      // An action without a control on this device has nothing to rebind, so the press is ignored.
      if ((column_ == 0 ? action.keyboard : action.gamepad).Exists()) StartCapture(row.rebind, column_ == 1);
      break;
    }
    case OptionKind::ResetBindings: ResetBindings(); break;
    case OptionKind::Number: break;  // a number moves with Left and Right only
    // Toggle, Choice and WindowSize step forward. A choice comes round to its start again, while
    // the window size stops at the largest.
    default: Change(rowIndex, 1); break;
  }
}

// Replaces a wait already running. The start is taken in unscaled time, so the wait also runs out
// while the game's time is stopped.
void OptionsMenu::StartCapture(int rebind, bool gamepad) {
  capture_ = Capture{rebind, gamepad, static_cast<long long>(Time().FrameCount()), Time().UnscaledTimeExact()};
  const RebindableAction& action = OptionsCatalog::RebindableActions()[static_cast<size_t>(rebind)];
  const GameLanguage& language = GameLanguage::Of(GetEngine());
  status_ = Format((gamepad ? OptionsCatalog::kPressButton : OptionsCatalog::kPressKey).Get(language),
                   action.label.Get(language));
  if (const host::InputDevices* devices = GetEngine().FindService<host::InputDevices>()) {
    // Remembers how far the triggers are pulled now, so one already held down does not count as
    // the answer; it has to be let go first.
    triggers_[0] = devices->GamepadAxisValue(host::GamepadAxis::LeftTrigger);
    triggers_[1] = devices->GamepadAxisValue(host::GamepadAxis::RightTrigger);
  }
  Refresh();
}

void OptionsMenu::UpdateCapture(const host::InputDevices& devices) {
  // The press that started the wait does not count.
  if (static_cast<long long>(Time().FrameCount()) <= capture_->sinceFrame) return;
  // Tested before the key scan, which would otherwise bind Escape. It also cancels the wait for a
  // gamepad button.
  if (devices.KeyState(host::Key::Escape).wentDown ||
      Time().UnscaledTimeExact() - capture_->startedAt > kCaptureTimeout) {
    capture_.reset();
    status_.clear();
    Refresh();
    return;
  }
  // The keyboard column takes mouse buttons too. Keys are scanned first, so a key wins over a
  // mouse button pressed in the same frame, and gamepad input is ignored.
  if (!capture_->gamepad) {
    for (int k = 0; k < static_cast<int>(host::Key::Count); ++k)
      if (devices.KeyState(static_cast<host::Key>(k)).wentDown) {
        FinishCapture("<Keyboard>/" + std::string(host::KeyName(static_cast<host::Key>(k))));
        return;
      }
    for (host::MouseButton button : {host::MouseButton::Left, host::MouseButton::Right, host::MouseButton::Middle})
      if (devices.MouseButtonState(button).wentDown) {
        // The added suffix gives the form the catalog uses, as in "<Mouse>/leftButton".
        FinishCapture("<Mouse>/" + std::string(host::MouseButtonName(button)) + "Button");
        return;
      }
    return;
  }
  // Stops before DpadUp, so this relies on the enum's order: buttons from DpadUp on cannot be
  // bound here.
  for (int b = 0; b < static_cast<int>(host::GamepadButton::DpadUp); ++b)
    if (devices.GamepadButtonState(static_cast<host::GamepadButton>(b)).wentDown) {
      FinishCapture("<Gamepad>/" + std::string(host::GamepadButtonName(static_cast<host::GamepadButton>(b))));
      return;
    }
  const host::GamepadAxis axes[2] = {host::GamepadAxis::LeftTrigger, host::GamepadAxis::RightTrigger};
  for (int t = 0; t < 2; ++t) {
    const float value = devices.GamepadAxisValue(axes[t]);
    // Triggers are axes, so a press is the moment the value reaches one half: 0.3 then 0.6 counts,
    // 0.6 then 0.8 does not.
    const bool pulled = value >= 0.5f && triggers_[t] < 0.5f;
    triggers_[t] = value;
    if (pulled) {
      FinishCapture(t == 0 ? "<Gamepad>/leftTrigger" : "<Gamepad>/rightTrigger");
      return;
    }
  }
}

// Ends the wait with the control at `path`: refuses a reserved one, otherwise assigns it, swapping
// with another action where needed, and stores the result.
void OptionsMenu::FinishCapture(const std::string& path) {
  // Copied before the reset, because the action and device are needed below while Refresh must no
  // longer see a wait.
  const Capture capture = *capture_;
  capture_.reset();
  const auto& actions = OptionsCatalog::RebindableActions();
  const GameLanguage& language = GameLanguage::Of(GetEngine());
  const BindingOverrides& overrides = BindingOverrides::Of(GetEngine());
  if (const char* reserved = ReservedFor(path, language)) {
    // The old control stays bound, and the message names what the key is kept for.
    status_ = Format(OptionsCatalog::kReserved.Get(language), NameOf(path, language), reserved);
    Refresh();
    return;
  }
  // Both columns are collected in full, although one changes, because StoreBindings writes the
  // whole set.
  std::vector<std::string> keyboard, gamepad;
  for (const RebindableAction& action : actions) {
    keyboard.push_back(PathOf(overrides, action.keyboard));
    gamepad.push_back(PathOf(overrides, action.gamepad));
  }
  // Conflicts are looked for within one device's column; a keyboard path and a gamepad path cannot
  // be equal.
  std::vector<std::string>& column = capture.gamepad ? gamepad : keyboard;
  const auto mine = static_cast<size_t>(capture.rebind);
  const std::string old = column[mine];
  status_.clear();
  // Pressing the control the action already has changes nothing and stores nothing.
  if (path != old) {
    // A control holds one action: the one that had it takes this action's old control.
    for (size_t i = 0; i < column.size(); ++i)
      if (i != mine && column[i] == path) {
        // With the built-in keys, pressing E for the eating action hands R to the use action, so
        // neither is left without a key.
        column[i] = old;
        status_ =
            Format(OptionsCatalog::kSwapped.Get(language), NameOf(path, language), actions[i].label.Get(language));
      }
    column[mine] = path;
    StoreBindings(keyboard, gamepad);
  }
  Refresh();
}

// Takes one path per action and device, in the order of RebindableActions, and rebuilds the list
// of overrides from them.
void OptionsMenu::StoreBindings(const std::vector<std::string>& keyboard, const std::vector<std::string>& gamepad) {
  const auto& actions = OptionsCatalog::RebindableActions();
  // True for an override of a binding the screen shows. Those are left out of the copy below and
  // added again from the given paths, so no binding ends up with two entries.
  auto covered = [&](const BindingOverride& entry) {
    for (const RebindableAction& action : actions)
      for (const RebindTarget* target : {&action.keyboard, &action.gamepad})
        if (target->Exists() && target->action == entry.action && target->binding == entry.binding) return true;
    return false;
  };
  // Overrides of bindings the screen does not show are kept as they are.
  std::vector<BindingOverride> overrides;
  for (const BindingOverride& entry : BindingOverrides::Of(GetEngine()).Current())
    if (!covered(entry)) overrides.push_back(entry);
  for (size_t i = 0; i < actions.size(); ++i) {
    const RebindTarget* targets[2] = {&actions[i].keyboard, &actions[i].gamepad};
    const std::string* paths[2] = {&keyboard[i], &gamepad[i]};
    // A path equal to the built-in one gets no entry, so a control put back to its default drops
    // out of the stored list.
    for (int c = 0; c < 2; ++c)
      if (targets[c]->Exists() && *paths[c] != targets[c]->builtIn)
        overrides.push_back({targets[c]->action, targets[c]->binding, *paths[c]});
  }
  // Changes the bindings in use; the setting written below carries them to the next run.
  if (BindingOverrides* followed = GetEngine().FindService<BindingOverrides>()) followed->Set(overrides);
  host::SettingsStore& settings = GetEngine().Settings();
  settings.SetString(G::Bindings, BindingOverrides::ToJson(overrides));
  // Bindings do not pass through Changed, so they are saved here.
  settings.Save();
}

// Gives StoreBindings the built-in paths, for which it writes no entries. Overrides the screen
// does not show survive the reset.
void OptionsMenu::ResetBindings() {
  std::vector<std::string> keyboard, gamepad;
  for (const RebindableAction& action : OptionsCatalog::RebindableActions()) {
    keyboard.push_back(action.keyboard.builtIn);
    gamepad.push_back(action.gamepad.builtIn);
  }
  StoreBindings(keyboard, gamepad);
  status_.clear();
  Refresh();
}

// Closing and page turns return at once, so one frame's input cannot also act on a closed screen
// or on the page just opened.
void OptionsMenu::HandleKeys(const host::InputDevices& devices) {
  auto pressed = [&](host::Key key) { return devices.KeyState(key).wentDown; };
  auto button = [&](host::GamepadButton b) { return devices.GamepadButtonState(b).wentDown; };
  const float x = devices.GamepadAxisValue(host::GamepadAxis::LeftStickX);
  const float y = devices.GamepadAxisValue(host::GamepadAxis::LeftStickY);
  // The stick counts as a press when it crosses one half: 0.3 then 0.7 moves once, and holding it
  // there does not repeat.
  const bool stickLeft = x <= -0.5f && stickX_ > -0.5f, stickRight = x >= 0.5f && stickX_ < 0.5f;
  const bool stickUp = y >= 0.5f && stickY_ < 0.5f, stickDown = y <= -0.5f && stickY_ > -0.5f;
  // Stored before the early returns below; otherwise a stick pushed in the same frame as a page
  // turn would count as a new push in the next.
  stickX_ = x;
  stickY_ = y;

  if (pressed(host::Key::Escape) || pressed(host::Key::Backspace) || button(host::GamepadButton::East)) {
    Close();
    return;
  }
  const bool shift = devices.KeyState(host::Key::LeftShift).held || devices.KeyState(host::Key::RightShift).held;
  if ((pressed(host::Key::Tab) && !shift) || pressed(host::Key::PageDown) ||
      button(host::GamepadButton::RightShoulder)) {
    SetPage(page_ + 1);
    // Turning the page from the tabs stays on the tabs; from further down it goes to the first
    // row, as the old row number may not exist on the new page.
    Select(row_ < 0 ? -1 : 0);
    return;
  }
  if ((pressed(host::Key::Tab) && shift) || pressed(host::Key::PageUp) || button(host::GamepadButton::LeftShoulder)) {
    SetPage(page_ - 1);
    Select(row_ < 0 ? -1 : 0);
    return;
  }
  if (pressed(host::Key::UpArrow) || button(host::GamepadButton::DpadUp) || stickUp) Select(row_ - 1);
  if (pressed(host::Key::DownArrow) || button(host::GamepadButton::DpadDown) || stickDown) Select(row_ + 1);
  // Right and Left pressed in the same frame cancel out to 0.
  const int direction =
      (pressed(host::Key::RightArrow) || button(host::GamepadButton::DpadRight) || stickRight ? 1 : 0) -
      (pressed(host::Key::LeftArrow) || button(host::GamepadButton::DpadLeft) || stickLeft ? 1 : 0);
  if (direction != 0) {
    if (row_ < 0) {
      // On the tabs, Left and Right turn the page, wrapping from the last to the first.
      SetPage(page_ + direction);
      Select(-1);
    } else {
      Change(row_, direction);
    }
  }
  if (pressed(host::Key::Enter) || pressed(host::Key::NumpadEnter) || pressed(host::Key::Space) ||
      button(host::GamepadButton::South)) {
    // Reads row_ after the arrows were handled, so an arrow and Enter in the same frame act on the
    // newly selected row. On the tabs, Enter steps down into the page.
    if (row_ < 0)
      Select(0);
    else
      Activate(row_);
  }
}

void OptionsMenu::OnUpdate() {
  if (!open_) return;
  const host::InputDevices* devices = GetEngine().FindService<host::InputDevices>();
  if (!devices) return;
  // One of the two runs in a frame, so a key pressed as a new control does not also move the
  // selection, press a row or close the screen.
  if (capture_)
    UpdateCapture(*devices);
  else
    HandleKeys(*devices);
}

HOST_REGISTER(OptionsMenu) {
  type.Base<host::Component>()
      .StaticField("instance", &OptionsMenu::instance)
      .Field("sortingOrder", &OptionsMenu::sortingOrder)
      .Method("Open", &OptionsMenu::Open)
      .Method("Close", &OptionsMenu::Close);
}
