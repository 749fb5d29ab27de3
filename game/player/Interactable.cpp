#include "game/player/Interactable.h"

#include "game/presentation/HUDController.h"
#include "host/Engine.h"
#include "host/registry/TypeBuilder.h"

void Interactable::OnCreate() { canInteract = true; }

void Interactable::OnStart() {
  canInteract = true;
  interactId = 0;
}

void Interactable::Interact() {
  // Closed once used (the bread taken, the pot cooking), it may still be the player's target while it
  // is looked at: a use then does nothing.
  if (!canInteract) return;
  GetEngine().Emit("interact", {{"object", GetOwner().name}});
  if (hasInteractMessage && !readInteractMessage) {
    readInteractMessage = true;
    HUDController::instance->ShowMessage(interactMessage);
  }
  if (interactId == 0) {
    onInteraction.Invoke(GetEngine().Log());
    // The action may have switched the object to its second action.
  }
  if (interactId == 1) onInteraction1.Invoke(GetEngine().Log());
}

void Interactable::DisableInteraction() {
  canInteract = false;
  HUDController::instance->DisableInteractionText();
}

std::string Interactable::GetMessage() const {
  if (messageId == 0) return hoverMessage;
  if (messageId == 1) return hoverMessage1;
  return {};
}

HOST_REGISTER(Interactable) {
  type.Base<host::Component>()
      .Field("canInteract", &Interactable::canInteract)
      .Field("hoverMessage", &Interactable::hoverMessage)
      .Field("hoverMessage1", &Interactable::hoverMessage1)
      .Field("hasInteractMessage", &Interactable::hasInteractMessage)
      .Field("interactMessage", &Interactable::interactMessage)
      .Field("readInteractMessage", &Interactable::readInteractMessage)
      .Field("onInteraction", &Interactable::onInteraction)
      .Field("onInteraction1", &Interactable::onInteraction1)
      .Field("messageId", &Interactable::messageId)
      .Field("interactId", &Interactable::interactId)
      .Method("Interact", &Interactable::Interact)
      .Method("DisableInteraction", &Interactable::DisableInteraction)
      .Method("GetMessage", &Interactable::GetMessage);
}
