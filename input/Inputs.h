#pragma once

#include <optional>

#include "host/Component.h"
#include "host/StaticEvent.h"
#include "input/PlayerInput.h"

// Turns four presses of its own copy of the action asset into static events, so that menus and screens
// react to a key without an asset of their own. All four presses are read before any event is raised.
class Inputs : public host::Component, public host::Updates {
 public:
  // Own copy of the action asset; made when the component is created.
  std::optional<PlayerInput> controls;

  // Player "Attack", Player "Interact", UI "Escape" and UI "Objectives" pressed this frame.
  static inline host::StaticEvent<> leftInput;
  static inline host::StaticEvent<> objectivesInput;
  static inline host::StaticEvent<> exitNoteInput;
  static inline host::StaticEvent<> escapeInput;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
};
