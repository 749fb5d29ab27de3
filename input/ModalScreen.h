#pragma once

#include "host/Component.h"

namespace host {
class Engine;
}  // namespace host
class ModalScreens;

// Marks a screen that takes the player's input while its object is active: the pause menu, a note's
// page, the options screen, the transition and end screens, the fade, a confirmation. While one is
// up, what the player presses (keys, mouse, gamepad, on-screen buttons) belongs to the screen and
// the world takes none of it: the world's readers of input (walking, looking, the interaction ray,
// the item in hand, the handgun) ask WorldInputBlocked before they act. The world's screens are kept
// by its engine's ModalScreens (none attached: no screen blocks anything).
class ModalScreen : public host::Component {
 public:
  // A screen is up in `engine`'s world, or one went away during this frame: the press that closed
  // it was the screen's and must not also reach the world.
  static bool WorldInputBlocked(const host::Engine& engine);

  void OnEnable() override;
  void OnDisable() override;

 private:
  ModalScreens* screens_ = nullptr;  // the engine's, from OnEnable
};
