#pragma once

#include <cstdint>
#include <optional>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/SceneObject.h"
#include "host/input/InputDevices.h"
#include "input/PlayerInput.h"

// The pause menu's list of controls: for the device the player uses now (keyboard and mouse, gamepad
// or touch), each ControlsRow below it shows the controls bound to its actions, read from the game's
// action asset and the input mapping, so that a remapping shows up by itself. One of the three titles
// names the device. Refreshed when shown, whenever the active device
// changes and whenever the player rebinds a control.
class ControlsPanel : public host::Component, public host::Updates {
 public:
  host::Ref<host::SceneObject> keyboardTitle;
  host::Ref<host::SceneObject> gamepadTitle;
  host::Ref<host::SceneObject> touchTitle;

  // Fills the rows for `device`.
  void Show(host::ActiveInput device);
  // The device the rows were last filled for.
  std::optional<host::ActiveInput> ShownDevice() const { return shown_; }

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;

 private:
  host::ActiveInput ActiveDevice() const;

  std::optional<PlayerInput> bindings_;  // a copy of the asset that is only read
  std::optional<host::ActiveInput> shown_;
  std::uint64_t shownRevision_ = 0;  // of the binding overrides the rows show
};
