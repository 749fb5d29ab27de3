/*
 * Keeps the list of open screens, each at most once, and the frame of the latest close.
 */
#include "input/ModalScreens.h"

#include <algorithm>

#include "host/Engine.h"

void ModalScreens::Attach(host::Engine& engine) { engine.AttachService<ModalScreens>(this); }

void ModalScreens::Opened(const ModalScreen& screen) {
  // A repeated Opened adds nothing.
  if (std::find(up_.begin(), up_.end(), &screen) == up_.end()) up_.push_back(&screen);
}

void ModalScreens::Closed(const ModalScreen& screen, std::uint64_t frame) {
  std::erase(up_, &screen);
  closedFrame_ = frame;
}
