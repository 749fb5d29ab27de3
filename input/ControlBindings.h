#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/input/InputDevices.h"

namespace host {
class InputActionAsset;
class InputMappingPlayer;
}  // namespace host

class UIController;

// The controls a device uses for one of the game's actions, named for the player, read from the
// action asset's bindings and the input mapping's elements, so a remapping shows up by itself.
// Keyboard, mouse and gamepad controls get their key names ("E", "Shift", "left click", "RT");
// on-screen controls the label shown on them (already translated), or the panel's own names for the
// unlabelled joystick and touch pad.
class ControlBindings {
 public:
  // Either source may be null. `panel` (may be null) supplies the on-screen controls' labels.
  ControlBindings(const host::InputActionAsset* asset, const host::InputMappingPlayer* mapping,
                  const UIController* panel = nullptr);

  // Names of the controls of `device` bound to the action-map actions (as "Map/Action") and the
  // input-mapping actions, in binding order, without repeats; W A S D and the four arrow keys are
  // each shown as one name.
  std::vector<std::string> Names(host::ActiveInput device, const std::vector<std::string>& mapActions,
                                 const std::vector<std::string>& mappingActions) const;
  // The same joined with " / ", or "-" when there is none.
  std::string Text(host::ActiveInput device, const std::vector<std::string>& mapActions,
                   const std::vector<std::string>& mappingActions) const;

  // The device a control path belongs to, or nothing for paths no player device has (XR, pen, "*").
  static std::optional<host::ActiveInput> DeviceOf(std::string_view path);
  // The key name of a keyboard, mouse, gamepad or joystick path, or nothing (touch and on-screen
  // controls, unknown names).
  static std::optional<std::string> KeyName(std::string_view path);

  // Names of the unlabelled on-screen controls (translated at start-up with the other texts).
  static inline std::string joystickName = "joystick";
  static inline std::string touchPadName = "drag on the right side";
  static inline std::string tapName = "tap";
  // Names of mouse, gamepad and joystick controls that are words rather than the label on a key or
  // button (translated the same way; "E", "Shift", "A" or "RT" read as printed in every language).
  static inline std::string leftClickName = "left click";
  static inline std::string rightClickName = "right click";
  static inline std::string middleClickName = "middle click";
  static inline std::string mouseName = "mouse";
  static inline std::string wheelName = "wheel";
  static inline std::string anyKeyName = "any key";
  static inline std::string leftStickName = "left stick";
  static inline std::string rightStickName = "right stick";
  static inline std::string dpadName = "D-pad";
  static inline std::string stickName = "stick";
  static inline std::string triggerName = "trigger";
  static inline std::string hatName = "hat";

 private:
  std::optional<std::string> NameOf(std::string_view path) const;

  const host::InputActionAsset* asset_;
  const host::InputMappingPlayer* mapping_;
  const UIController* panel_;
};
