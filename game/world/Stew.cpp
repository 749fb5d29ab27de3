/*
 * Takes one pot through a daily cycle: offer cooking, cook, offer the bowl. The new-day event
 * resets it, StartCookingStew tests the day's state before showing bowl and fire, a delayed call
 * reaches FinishCookingStew, and PickUpStew passes item 1 to the ItemManager. The stage lives in
 * the Interactable: its message and action indices say what is on offer, and canInteract closes
 * the pot while nothing is.
 */
#include "game/world/Stew.h"

#include "game/creatures/PigGore.h"
#include "game/flow/DayManager.h"
#include "game/flow/ObjectiveManager.h"
#include "game/player/Interactable.h"
#include "game/player/ItemManager.h"
#include "game/presentation/HUDController.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/registry/TypeBuilder.h"

void Stew::OnEnable() { DayManager::initialiseDay.Add(this, &Stew::Initialise); }

void Stew::OnDisable() { DayManager::initialiseDay.Remove(this, &Stew::Initialise); }

void Stew::OnStart() { interactable = GetComponent<Interactable>(); }

void Stew::Initialise() {
  stewObject->SetActive(false);
  fireObject->SetActive(false);
  interactable->canInteract = true;
  interactable->messageId = 0;
  interactable->interactId = 0;
}

void Stew::StartCookingStew() {
  ObjectiveManager& objectives = *ObjectiveManager::instance;
  HUDController& hud = *HUDController::instance;
  // Asked first, so the final day's refusal wins even when the day's chores are done.
  if (objectives.finalDayObjectives) {
    hud.ShowMessage("Now's not the time...");
    return;
  }
  if (!objectives.DayObjectivesDone()) {
    hud.ShowMessage(earlyText);
    return;
  }
  // The pile's own Interactable moves on to index 1 here; the pot stays open, so cooking can be
  // tried again later.
  if (PigGore::instance && PigGore::instance->activated) {
    PigGore::instance->interactable->messageId = 1;
    PigGore::instance->interactable->interactId = 1;
    hud.ShowMessage(pigPileText);
    return;
  }
  hud.DisableInteractionText();
  // Closed before the delay begins, so a second use while cooking cannot queue another finish.
  interactable->canInteract = false;
  stewObject->SetActive(true);
  fireObject->SetActive(true);
  audioSource->volume = stewVolume;
  audioSource->PlayOneShot(stewCookingClip);
  // Found by name, so the string must match the Method entry registered below.
  CallLater("FinishCookingStew", stewCookTime);
}

void Stew::FinishCookingStew() {
  interactable->canInteract = true;
  interactable->messageId = 1;
  interactable->interactId = 1;
  fireObject->SetActive(false);
}

void Stew::PickUpStew() {
  stewObject->SetActive(false);
  HUDController::instance->DisableInteractionText();
  // Stays closed until the next Initialise; otherwise the same bowl could be taken twice.
  interactable->canInteract = false;
  ItemManager::instance->PickUpItem(1);
}

HOST_REGISTER(Stew) {
  type.Base<host::Component>()
      .Field("stewObject", &Stew::stewObject)
      .Field("fireObject", &Stew::fireObject)
      .Field("stewCookTime", &Stew::stewCookTime)
      .Field("audioSource", &Stew::audioSource)
      .Field("stewCookingClip", &Stew::stewCookingClip)
      .Field("stewVolume", &Stew::stewVolume)
      .Field("earlyText", &Stew::earlyText)
      .Field("pigPileText", &Stew::pigPileText)
      .Field("interactable", &Stew::interactable)
      .Method("Initialise", &Stew::Initialise)
      .Method("StartCookingStew", &Stew::StartCookingStew)
      .Method("FinishCookingStew", &Stew::FinishCookingStew)
      .Method("PickUpStew", &Stew::PickUpStew);
}
