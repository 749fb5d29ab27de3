/*
 * Reports each screen's enabling and disabling to the engine's ModalScreens and asks it whether
 * the world's input is blocked.
 */
#include "input/ModalScreen.h"

#include "host/Engine.h"
#include "host/registry/TypeBuilder.h"
#include "input/ModalScreens.h"

bool ModalScreen::WorldInputBlocked(const host::Engine& engine) {
  const ModalScreens* screens = engine.FindService<ModalScreens>();
  return screens && screens->Blocking(engine.Time().FrameCount());
}

void ModalScreen::OnEnable() {
  screens_ = GetEngine().FindService<ModalScreens>();
  if (screens_) screens_->Opened(*this);
}

void ModalScreen::OnDisable() {
  // The frame number keeps Blocking true for the rest of this frame.
  if (screens_) screens_->Closed(*this, Time().FrameCount());
}

HOST_REGISTER(ModalScreen) { type.Base<host::Component>(); }
