#pragma once

#include "host/StaticEvent.h"

namespace host {

class Engine;

// Whether the game's window has the player's attention. The window raises `focusLost` when it loses
// keyboard focus, is minimised or the app goes to the background, and `focusGained` when it comes
// back; the game subscribes (e.g. to open its pause menu). Headless runs keep it focused. Owned by
// whoever runs the game (made before the engine, destroyed after it).
class AppFocus {
 public:
  // Joins `engine`: reachable as engine.FindService<AppFocus>().
  void Attach(Engine& engine);

  bool HasFocus() const { return focused_; }
  // Called by the window; raises the matching event only when the state changes.
  void SetFocused(bool focused);

  StaticEvent<> focusLost;
  StaticEvent<> focusGained;

 private:
  bool focused_ = true;
};

}  // namespace host
