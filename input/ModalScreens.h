#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace host {
class Engine;
}
class ModalScreen;

// The screens up in one world (ModalScreen), and the frame the last of them went away. One per
// engine, made fresh with it (app/GameServices owns the game's) and reached through it.
class ModalScreens {
 public:
  ModalScreens() = default;
  ModalScreens(const ModalScreens&) = delete;
  ModalScreens& operator=(const ModalScreens&) = delete;

  // Joins `engine`: reachable as engine.FindService<ModalScreens>().
  void Attach(host::Engine& engine);

  void Opened(const ModalScreen& screen);
  void Closed(const ModalScreen& screen, std::uint64_t frame);
  // A screen is up, or one went away during `frame`.
  bool Blocking(std::uint64_t frame) const { return !up_.empty() || closedFrame_ == frame; }

 private:
  std::vector<const ModalScreen*> up_;
  std::uint64_t closedFrame_ = std::numeric_limits<std::uint64_t>::max();
};
