#include "input/ModalScreen.h"

#include "host/Engine.h"
#include "host/SceneObject.h"
#include "host/registry/TypeBuilder.h"

bool ModalScreen::WorldInputBlocked(const host::Engine& engine) {
  const std::uint64_t frame = engine.Time().FrameCount();
  for (const host::SceneObject* object : engine.Objects())
    if (const ModalScreen* screen = object->GetComponent<ModalScreen>())
      if (screen->IsActiveAndEnabled() || screen->closedFrame_ == frame) return true;
  return false;
}

void ModalScreen::OnDisable() { closedFrame_ = Time().FrameCount(); }

HOST_REGISTER(ModalScreen) { type.Base<host::Component>(); }
