#pragma once

#include <cstdint>
#include <limits>

#include "host/Component.h"

namespace host {
class Engine;
}  // namespace host

// Marks a screen that takes the player's input while its object is active: the pause menu, a note's
// page, the options screen, the transition and end screens, the fade, a confirmation. While one is
// up, what the player presses (keys, mouse, gamepad, on-screen buttons) belongs to the screen and
// nothing in the world is used: the world's readers of input (the interaction ray, the item in
// hand, the handgun) ask WorldInputBlocked before they act on a press.
class ModalScreen : public host::Component {
 public:
  // A screen is up in `engine`'s world, or one went away during this frame: the press that closed
  // it was the screen's and must not also reach the world. Looks through the world's objects: ask
  // it for a press, not every frame.
  static bool WorldInputBlocked(const host::Engine& engine);

  void OnDisable() override;

 private:
  std::uint64_t closedFrame_ = std::numeric_limits<std::uint64_t>::max();
};
