/*
 * Holds the fixed content of the options screen: its texts, the rows of its pages and the controls
 * that can be rebound. The two lists are built on their first use and then stay unchanged, so
 * references into them hold for the rest of the run. Rows name their setting by key and carry no
 * value; Binding rows point into RebindableActions by index, which ties the two lists together.
 */
#include "game/presentation/OptionsCatalog.h"

#include "translation/GameLanguage.h"
#include "game/flow/GameSettings.h"

// English goes first, as in the OptionText fields; swapped arguments would show each text in the
// wrong language.
const char* OptionText::Get(const GameLanguage& language) const { return language.Pick(english, chinese); }

const OptionText OptionsCatalog::kTitle{"Options", "选项"};
const OptionText OptionsCatalog::kBack{"Back", "返回"};
const OptionText OptionsCatalog::kOn{"On", "开"};
const OptionText OptionsCatalog::kOff{"Off", "关"};
const OptionText OptionsCatalog::kAutomatic{"Automatic", "自动"};
const OptionText OptionsCatalog::kNoCap{"None", "不限"};
const OptionText OptionsCatalog::kDesktop{"desktop", "桌面"};
// The %s is filled by printf rules in OptionsMenu, so both languages need the same number of
// placeholders in the same order.
const OptionText OptionsCatalog::kPressKey{"Press a key or mouse button for \"%s\" (Esc cancels)",
                                           "请按下“%s”的新按键或鼠标键（Esc 取消）"};
const OptionText OptionsCatalog::kPressButton{"Press a gamepad button for \"%s\" (Esc cancels)",
                                              "请按下“%s”的新手柄按键（Esc 取消）"};
// The control's name comes first, then what it is kept for.
const OptionText OptionsCatalog::kReserved{"%s cannot be bound: it is kept for %s", "%s 无法绑定：它已用于%s"};
// The control's name comes first, then the label of the action that held it.
const OptionText OptionsCatalog::kSwapped{"%s was bound to \"%s\": the two were swapped",
                                          "%s 原本绑定在“%s”上：两者已互换"};
const OptionText OptionsCatalog::kKeyboard{"Keyboard and mouse", "键盘和鼠标"};
const OptionText OptionsCatalog::kGamepad{"Gamepad", "手柄"};
const OptionText OptionsCatalog::kSignHint{"Adjust until the sign is barely visible", "调整到标志刚好可见"};
const OptionText OptionsCatalog::kHelp{"Arrows choose and change, Enter selects, Tab turns the page, Esc goes back",
                                       "方向键选择和调整，回车确认，Tab 翻页，Esc 返回"};
// Shown in place of a control when an action has none on that device.
const OptionText OptionsCatalog::kNone{"-", "-"};

namespace {

OptionRow Toggle(const char* key, OptionText label) {
  OptionRow row;
  row.kind = OptionKind::Toggle;
  row.key = key;
  row.label = label;
  return row;
}

// min and max are also the limits the screen clamps to, and `decimals` must be enough to show one
// step: 0.05 needs 2.
OptionRow Number(const char* key, OptionText label, float min, float max, float step, int decimals = 0) {
  OptionRow row;
  row.kind = OptionKind::Number;
  row.key = key;
  row.label = label;
  row.min = min;
  row.max = max;
  row.step = step;
  row.decimals = decimals;
  return row;
}

OptionRow Choice(const char* key, OptionText label, std::vector<OptionChoice> choices) {
  OptionRow row;
  row.kind = OptionKind::Choice;
  row.key = key;
  row.label = label;
  row.choices = std::move(choices);
  return row;
}

}  // namespace

// The position in this list is the `rebind` index of a row and of a running capture. Built-in
// controls differ within each device column; the swap in OptionsMenu relies on one control serving
// one action there.
const std::vector<RebindableAction>& OptionsCatalog::RebindableActions() {
  static const std::vector<RebindableAction> actions = {
      {{"Use, close a note", "互动、关闭便条"},
       {"Player/Interact", 0, "<Keyboard>/e"},
       {"Player/Interact", 1, "<Gamepad>/buttonNorth"}},
      {{"Eat, use the item in hand", "食用、使用手中物品"},
       {"R_Down_BtnAction", 0, "<Keyboard>/r"},
       {"R_Down_BtnAction", 4, "<Gamepad>/buttonWest"}},
      {{"Fire the handgun", "开枪"}, {"Mouse0", 0, "<Mouse>/leftButton"}, {"Mouse0", 1, "<Gamepad>/rightTrigger"}},
      {{"Sprint (held)", "奔跑（按住）"},
       {"Player/Sprint", 0, "<Keyboard>/leftShift"},
       {"Player/Sprint", 1, "<Gamepad>/leftStickPress"}},
      {{"The day's tasks", "当日任务"},
       {"UI/Objectives", 0, "<Keyboard>/q"},
       {"G_Down_BtnAction", 0, "<Gamepad>/select"}},
      {{"Pause menu", "暂停菜单"}, {"UI/Escape", 0, "<Keyboard>/escape"}, {"PauseAction", 0, "<Gamepad>/start"}},
  };
  return actions;
}

// The order of the pages is the order of the tabs.
const std::vector<OptionPage>& OptionsCatalog::Pages() {
  static const std::vector<OptionPage> pages = [] {
    using G = GameSettings;
    std::vector<OptionPage> made;
    made.push_back(
        {{"General", "通用"},
         {Choice(G::Language, {"Language", "语言"}, {{"zh", {"中文", "中文"}}, {"en", {"English", "English"}}}),
          Toggle(G::Fullscreen, {"Fullscreen", "全屏"}),
          [] {
            // Has no key: the screen handles this kind by itself, since it changes two settings,
            // width and height, together.
            OptionRow row;
            row.kind = OptionKind::WindowSize;
            row.label = {"Window size", "窗口大小"};
            return row;
          }(),
          Toggle(G::VSync, {"Vertical sync", "垂直同步"}),
          Choice(G::MaxFps, {"Frame rate cap", "帧率上限"},
                 {{"0", kNoCap},
                  {"30", {"30", "30"}},
                  {"60", {"60", "60"}},
                  {"120", {"120", "120"}},
                  {"144", {"144", "144"}},
                  {"240", {"240", "240"}}})}});
    // Brightness must stay the second row here: OptionsMenu looks for it at index 1 to decide
    // whether to show the brightness sample.
    made.push_back(
        {{"Picture", "画面"},
         {Choice(G::Quality, {"Quality", "画质"},
                 {{"", kAutomatic}, {"low", {"Low", "低"}}, {"medium", {"Medium", "中"}}, {"high", {"High", "高"}}}),
          Number(G::Brightness, {"Brightness", "亮度"}, 0.5f, 2.0f, 0.05f, 2),
          Number(G::FieldOfView, {"Field of view", "视野"}, 60.0f, 100.0f, 1.0f)}});
    // The 0 to 100 range is the one OptionsApplier::GroupDecibels expects for the three groups,
    // where 100 means 0 dB.
    made.push_back({{"Sound", "声音"},
                    {Number(G::MasterVolume, {"Master volume", "主音量"}, 0.0f, 100.0f, 5.0f),
                     Number(G::MusicVolume, {"Music", "音乐"}, 0.0f, 100.0f, 5.0f),
                     Number(G::AmbienceVolume, {"Ambience", "环境音"}, 0.0f, 100.0f, 5.0f),
                     Number(G::EffectsVolume, {"Effects", "音效"}, 0.0f, 100.0f, 5.0f)}});
    OptionPage controls{{"Controls", "操作"},
                        {Number(G::MouseSensitivity, {"Look sensitivity", "视角灵敏度"}, 1.0f, 100.0f, 1.0f),
                         Toggle(G::InvertY, {"Invert vertical look", "反转垂直视角"})}};
    // One row for each rebindable action. With the two rows above and the reset row below, the
    // page has 2 + 6 + 1 = 9 rows, exactly kMaxRows in OptionsMenu; another action needs a larger
    // kMaxRows and room for the row.
    for (int i = 0; i < static_cast<int>(RebindableActions().size()); ++i) {
      OptionRow row;
      row.kind = OptionKind::Binding;
      row.label = RebindableActions()[static_cast<size_t>(i)].label;
      row.rebind = i;
      controls.rows.push_back(row);
    }
    OptionRow reset;
    reset.kind = OptionKind::ResetBindings;
    reset.label = {"Reset the controls to their defaults", "将操作恢复为默认"};
    controls.rows.push_back(reset);
    made.push_back(std::move(controls));
    made.push_back(
        {{"Accessibility", "辅助功能"},
         {Toggle(G::Captions, {"Captions of sounds", "声音字幕"}), Toggle(G::LargeText, {"Larger text", "更大的文字"}),
          Toggle(G::ReducedMotion, {"Reduced camera motion", "减少镜头晃动"})}});
    return made;
  }();
  return pages;
}
