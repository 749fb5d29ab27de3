/*
 * Turns binding paths into the words a player reads in a key hint. Names gathers the paths of the
 * asked actions from the asset and the mapping, keeps those whose layout DeviceOf assigns to the
 * wanted device, and has NameOf word each one. NameOf handles touch and on-screen paths itself and
 * passes the rest to KeyName, which picks the keyboard, mouse, gamepad or joystick wording. A path
 * without a known name is dropped on the way. Nothing is cached, so each call reads the bindings
 * as they are then.
 */
#include "input/ControlBindings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "host/input/InputActionAsset.h"
#include "host/input/InputActionMap.h"
#include "host/input/InputMappingPlayer.h"
#include "host/input/OnScreenControl.h"
#include "host/input/OnScreenStick.h"
#include "host/input/OnScreenTouchPad.h"
#include "host/registry/TypeBuilder.h"
#include "host/ui/Text.h"
#include "input/UIController.h"

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast matters: tolower is undefined for a negative char, which a byte of a UTF-8 sequence
  // can be.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// "<Layout>/control/part" split into the lower-case layout and the control path after it.
std::pair<std::string, std::string> Split(std::string_view path) {
  // A path without a closed layout in front comes back whole with an empty layout, which DeviceOf
  // and KeyName match to nothing.
  if (path.size() < 2 || path.front() != '<') return {"", std::string(path)};
  const size_t close = path.find('>');
  if (close == std::string_view::npos) return {"", std::string(path)};
  std::string rest(path.substr(close + 1));
  if (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
  // "<Keyboard>/leftShift" gives "keyboard" and "leftShift". The control part keeps its case
  // because on-screen names are compared exactly; the other users lower it themselves.
  return {Lower(path.substr(1, close - 1)), rest};
}

// The first step of a control path and the rest.
std::pair<std::string, std::string> FirstStep(const std::string& control) {
  const size_t slash = control.find('/');
  // "dpad/up" gives "dpad" and "up"; a path of one step has an empty rest.
  if (slash == std::string::npos) return {control, ""};
  return {control.substr(0, slash), control.substr(slash + 1)};
}

std::optional<std::string> KeyboardName(const std::string& key) {
  static const std::array<std::pair<std::string_view, std::string_view>, 15> named = {{
      {"space", "Space"},
      {"enter", "Enter"},
      {"escape", "Esc"},
      {"leftshift", "Shift"},
      {"rightshift", "Shift"},
      {"leftctrl", "Ctrl"},
      {"rightctrl", "Ctrl"},
      {"leftalt", "Alt"},
      {"rightalt", "Alt"},
      {"tab", "Tab"},
      {"backspace", "Backspace"},
      {"uparrow", "↑"},
      {"downarrow", "↓"},
      {"leftarrow", "←"},
      {"rightarrow", "→"},
  }};
  const std::string lower = Lower(key);
  // Read from the static string at each call instead of standing in the table, so a translated
  // text is picked up.
  if (lower == "anykey") return ControlBindings::anyKeyName;
  for (const auto& [from, to] : named)
    if (lower == from) return std::string(to);
  // Single characters come before the function keys, so "f" is the letter F and only "f5" and the
  // like reach the next test.
  if (lower.size() == 1) return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(lower[0]))));
  if (lower.size() >= 2 && lower[0] == 'f' && std::isdigit(static_cast<unsigned char>(lower[1])))
    return "F" + lower.substr(1);
  // "numpad7" becomes "Num 7". The length test keeps a bare "numpad" from giving a name with
  // nothing after "Num".
  if (lower.rfind("numpad", 0) == 0 && lower.size() > 6) return "Num " + lower.substr(6);
  return std::nullopt;
}

std::optional<std::string> GamepadName(const std::string& control) {
  static const std::array<std::pair<std::string_view, std::string_view>, 12> named = {{
      {"buttonsouth", "A"},
      {"buttoneast", "B"},
      {"buttonwest", "X"},
      {"buttonnorth", "Y"},
      {"start", "Start"},
      {"select", "Select"},
      {"leftshoulder", "LB"},
      {"rightshoulder", "RB"},
      {"lefttrigger", "LT"},
      {"righttrigger", "RT"},
      {"leftstickpress", "L3"},
      {"rightstickpress", "R3"},
  }};
  // Only the first step is matched against the table and the sticks, so "leftStick/up" is named as
  // the whole stick. The D-pad alone also looks at the rest.
  auto [first, rest] = FirstStep(Lower(control));
  for (const auto& [from, to] : named)
    if (first == from) return std::string(to);
  if (first == "leftstick") return ControlBindings::leftStickName;
  if (first == "rightstick") return ControlBindings::rightStickName;
  if (first == "dpad") {
    if (rest == "up") return ControlBindings::dpadName + " ↑";
    if (rest == "down") return ControlBindings::dpadName + " ↓";
    if (rest == "left") return ControlBindings::dpadName + " ←";
    if (rest == "right") return ControlBindings::dpadName + " →";
    return ControlBindings::dpadName;
  }
  return std::nullopt;
}

// Replaces the members of `group`, when all are present, by `name` at the place of the first.
void Collapse(std::vector<std::string>& names, const std::array<std::string_view, 4>& group, std::string_view name) {
  // Leaves the names alone unless the whole group is there. Passing this check also guarantees
  // that the search below finds a member, so `first` can be dereferenced.
  for (std::string_view member : group)
    if (std::find(names.begin(), names.end(), member) == names.end()) return;
  // Finds whichever member stands earliest in `names`, not the group's first: S, E, W, A, D
  // becomes WASD, E.
  auto first = std::find_if(names.begin(), names.end(), [&](const std::string& n) {
    return std::find(group.begin(), group.end(), n) != group.end();
  });
  *first = std::string(name);
  // Removes the members that are left. `name` itself must not be one of the group, or it would be
  // erased here as well.
  std::erase_if(names, [&](const std::string& n) { return std::find(group.begin(), group.end(), n) != group.end(); });
}

}  // namespace

// The pointers are stored as given and not owned, so asset, mapping and panel must outlive this
// object.
ControlBindings::ControlBindings(const host::InputActionAsset* asset, const host::InputMappingPlayer* mapping,
                                 const UIController* panel)
    : asset_(asset), mapping_(mapping), panel_(panel) {}

std::optional<host::ActiveInput> ControlBindings::DeviceOf(std::string_view path) {
  const std::string layout = Split(path).first;
  if (layout == "keyboard" || layout == "mouse" || layout == "pointer") return host::ActiveInput::KeyboardMouse;
  // A joystick counts as a gamepad here, though KeyName words its controls differently.
  if (layout == "gamepad" || layout == "joystick") return host::ActiveInput::Gamepad;
  if (layout == "touchscreen" || layout == "onscreen") return host::ActiveInput::Touch;
  return std::nullopt;
}

std::optional<std::string> ControlBindings::KeyName(std::string_view path) {
  auto [layout, control] = Split(path);
  // Keys are named by their first step alone; anything after a further slash is ignored.
  if (layout == "keyboard") return KeyboardName(FirstStep(control).first);
  if (layout == "mouse" || layout == "pointer") {
    const std::string first = Lower(FirstStep(control).first);
    if (first == "leftbutton" || first == "press") return leftClickName;
    if (first == "rightbutton") return rightClickName;
    if (first == "middlebutton") return middleClickName;
    if (first == "delta") return mouseName;
    if (first == "scroll") return wheelName;
    return std::nullopt;
  }
  if (layout == "gamepad") return GamepadName(control);
  if (layout == "joystick") {
    const std::string first = Lower(FirstStep(control).first);
    if (first == "stick") return stickName;
    if (first == "trigger") return triggerName;
    // The hat is accepted under its plain name and under the braced form, which is compared in
    // lower case like the rest.
    if (first == "hat" || first == "{hatswitch}") return hatName;
  }
  return std::nullopt;
}

std::optional<std::string> ControlBindings::NameOf(std::string_view path) const {
  auto [layout, control] = Split(path);
  if (layout == "touchscreen") {
    // Of the touchscreen only a tap has a name, either as the whole control or as the last step,
    // as in "primaryTouch/tap". Other touch paths give nothing and so do not show up in Names.
    if (Lower(control).ends_with("/tap") || Lower(control) == "tap") return tapName;
    return std::nullopt;
  }
  if (layout != "onscreen") return KeyName(path);
  const std::string name = FirstStep(control).first;
  if (panel_) {
    // A stick or touch pad is recognised by its type before any label is looked for. A control
    // with an empty or missing label does not end the search, since a later one may carry the same
    // controlName.
    for (host::OnScreenControl* onScreen : panel_->GetOwner().GetComponentsInChildren<host::OnScreenControl>(true)) {
      if (onScreen->controlName != name) continue;
      if (dynamic_cast<host::OnScreenStick*>(onScreen)) return joystickName;
      if (dynamic_cast<host::OnScreenTouchPad*>(onScreen)) return touchPadName;
      if (const host::Text* label = onScreen->GetOwner().GetComponentInChildren<host::Text>(true)) {
        if (!label->GetText().empty()) return label->GetText();
      }
    }
  }
  // An on-screen path always gets some name: without a panel, a match or a label, the control's
  // own name is shown.
  return name;
}

std::vector<std::string> ControlBindings::Names(host::ActiveInput device, const std::vector<std::string>& mapActions,
                                                const std::vector<std::string>& mappingActions) const {
  // Asset paths are collected before mapping paths, and this order decides the order of the names.
  std::vector<std::string> paths;
  if (asset_) {
    for (const std::string& qualified : mapActions) {
      const size_t slash = qualified.find('/');
      // Without a slash there is no map to look in, so the entry is skipped.
      if (slash == std::string::npos) continue;
      const host::InputActionMap* map = asset_->FindActionMap(qualified.substr(0, slash));
      if (!map) continue;
      const std::string action = qualified.substr(slash + 1);
      // A composite's own entry is passed over; its parts are separate bindings of the same action
      // and bring the real control paths.
      for (const host::InputBinding& binding : map->Bindings())
        if (binding.action == action && !binding.isComposite) paths.push_back(binding.path);
    }
  }
  if (mapping_)
    for (const std::string& action : mappingActions)
      for (std::string& path : mapping_->ControlPaths(action)) paths.push_back(std::move(path));

  std::vector<std::string> names;
  for (const std::string& path : paths) {
    if (DeviceOf(path) != device) continue;
    std::optional<std::string> name = NameOf(path);
    // Repeats are judged by name, not by path: left and right shift are both "Shift" and appear
    // once.
    if (name && std::find(names.begin(), names.end(), *name) == names.end()) names.push_back(std::move(*name));
  }
  // Runs after all actions are gathered, so the four keys may come from different bindings or
  // actions. Repeats are already gone, so each member occurs at most once.
  Collapse(names, {"W", "A", "S", "D"}, "WASD");
  Collapse(names, {"↑", "↓", "←", "→"}, "↑↓←→");
  return names;
}

std::string ControlBindings::Text(host::ActiveInput device, const std::vector<std::string>& mapActions,
                                  const std::vector<std::string>& mappingActions) const {
  std::string text;
  // The separator goes in only once there is text before it: "E" and "left click" give "E / left
  // click".
  for (const std::string& name : Names(device, mapActions, mappingActions)) text += (text.empty() ? "" : " / ") + name;
  return text.empty() ? "-" : text;
}

HOST_REGISTER(ControlBindings) {
  // Each Attribute call follows the StaticField it is meant for, so a new translatable name needs
  // both.
  type.StaticField("joystickName", &ControlBindings::joystickName)
      .Attribute("Translate")
      .StaticField("touchPadName", &ControlBindings::touchPadName)
      .Attribute("Translate")
      .StaticField("tapName", &ControlBindings::tapName)
      .Attribute("Translate");
  // Only the first entry spells out std::pair; the list's element type is deduced from it and the
  // braced entries convert to that type.
  for (const auto& [name, text] : {std::pair{"leftClickName", &ControlBindings::leftClickName},
                                   {"rightClickName", &ControlBindings::rightClickName},
                                   {"middleClickName", &ControlBindings::middleClickName},
                                   {"mouseName", &ControlBindings::mouseName},
                                   {"wheelName", &ControlBindings::wheelName},
                                   {"anyKeyName", &ControlBindings::anyKeyName},
                                   {"leftStickName", &ControlBindings::leftStickName},
                                   {"rightStickName", &ControlBindings::rightStickName},
                                   {"dpadName", &ControlBindings::dpadName},
                                   {"stickName", &ControlBindings::stickName},
                                   {"triggerName", &ControlBindings::triggerName},
                                   {"hatName", &ControlBindings::hatName}})
    type.StaticField(name, text).Attribute("Translate");
}
