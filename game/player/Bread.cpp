/*
 * Ties the bread's availability to the day cycle and hands the bread to ItemManager when it is
 * used. Both paths meet in the Interactable's canInteract flag: the new-day event sets it from
 * ObjectiveManager's eatBreakfast, and a successful take clears it.
 */
#include "game/player/Bread.h"

#include "game/flow/DayManager.h"
#include "game/flow/ObjectiveManager.h"
#include "game/player/Interactable.h"
#include "game/player/ItemManager.h"
#include "host/Engine.h"
#include "host/registry/TypeBuilder.h"

void Bread::OnEnable() { DayManager::initialiseDay.Add(this, &Bread::EnableInteraction); }

void Bread::OnDisable() { DayManager::initialiseDay.Remove(this, &Bread::EnableInteraction); }

namespace {

constexpr int kBreadItem = 0;

void SetOpen(const Bread& bread, bool open) {
  if (Interactable* interactable = bread.GetComponent<Interactable>())
    interactable->canInteract = open;
  else
    bread.GetEngine().LogError("Bread on '" + bread.GetOwner().name + "': no Interactable on the object");
}

}  // namespace

void Bread::EnableInteraction() {
  if (ObjectiveManager::instance->eatBreakfast)
    SetOpen(*this, true);
  else
    DisableInteraction();
}

void Bread::DisableInteraction() { SetOpen(*this, false); }

void Bread::PickUpBread() {
  Interactable* interactable = GetComponent<Interactable>();
  ItemManager& hand = *ItemManager::instance;
  hand.PickUpItem(kBreadItem);
  // PickUpItem reports no result, so success is read from its state. The id alone proves nothing:
  // it starts at 0, the bread's own id, and a refusal leaves it and currentItem unchanged but the
  // model hidden.
  const bool inHand = hand.currentItemId == kBreadItem && hand.currentItem && hand.currentItem->ActiveSelf();
  // Unlike SetOpen, this also hides the hover text.
  if (inHand && interactable) interactable->DisableInteraction();
}

HOST_REGISTER(Bread) {
  type.Base<host::Component>()
      .Method("EnableInteraction", &Bread::EnableInteraction)
      .Method("DisableInteraction", &Bread::DisableInteraction)
      .Method("PickUpBread", &Bread::PickUpBread);
}
