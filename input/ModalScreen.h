#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "host/Component.h"

namespace host {
class Engine;
}  // namespace host

// Marks a screen that takes the player's input while its object is active: the pause menu, a note's
// page, the options screen, the transition and end screens, the fade, a confirmation. While one is
// up, what the player presses (keys, mouse, gamepad, on-screen buttons) belongs to the screen and
// the world takes none of it: the world's readers of input (walking, looking, the interaction ray,
// the item in hand, the handgun) ask WorldInputBlocked before they act.
class ModalScreen : public host::Component {
 public:
  // A screen is up in `engine`'s world, or one went away during this frame: the press that closed
  // it was the screen's and must not also reach the world.
  static bool WorldInputBlocked(const host::Engine& engine);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();
  // Screens that have been up, until destroyed (the engine destroys every object before it goes).
  struct Entry {
    const ModalScreen* screen;
    const host::Engine* engine;
    bool up;
    std::uint64_t closedFrame;
  };
  static std::vector<Entry>& Entries();
  static Entry& EntryOf(const ModalScreen& screen);
};
