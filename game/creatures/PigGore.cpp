/*
 * Lets the player look at the pile or eat from it, with the day's progress read from
 * ObjectiveManager. Enabling claims the singleton and subscribes to the new-day event. Eating
 * switches the Interactable off, and ResetInt switches it on again for the next day.
 */
#include "game/creatures/PigGore.h"

#include "game/GameSingleton.h"
#include "game/flow/DayManager.h"
#include "game/flow/ObjectiveManager.h"
#include "game/player/Interactable.h"
#include "game/player/ItemManager.h"
#include "game/player/PlayerSFX.h"
#include "game/presentation/HUDController.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/registry/TypeBuilder.h"

void PigGore::OnEnable() {
  // A duplicate leaves before it is marked activated or subscribed, so only the claimed instance
  // reacts to a new day.
  if (!ClaimSingleton(instance, *this)) return;
  activated = true;
  DayManager::initialiseDay.Add(this, &PigGore::ResetInt);
}

void PigGore::OnDisable() { DayManager::initialiseDay.Remove(this, &PigGore::ResetInt); }

void PigGore::OnStart() { interactable = GetComponent<Interactable>(); }

void PigGore::ResetInt() { interactable->canInteract = true; }

void PigGore::LookAtPile() { HUDController::instance->ShowMessage(lookText); }

void PigGore::EatSomeBacon() {
  ObjectiveManager& objectives = *ObjectiveManager::instance;
  if (!objectives.DayObjectivesDone()) {
    // Both cases refuse the meal: while finalDayObjectives is set the fixed line is shown,
    // otherwise the scene's earlyText.
    HUDController::instance->ShowMessage(objectives.finalDayObjectives ? "Now's not the time..." : earlyText);
    return;
  }
  // Dinner may already have been eaten today, and then neither the objective nor the sound is
  // repeated.
  if (objectives.ateDinner) return;
  objectives.CompleteObjective("eatdinner");
  PlayerSFX::instance->PlaySound(ItemManager::instance->stewClip, ItemManager::instance->stewVolume);
  // Closes the whole interaction, looking included, until ResetInt runs.
  interactable->canInteract = false;
  HUDController::instance->DisableInteractionText();
}

void PigGore::EnableSound() {
  // The flag is what makes repeated calls harmless: without it each one would start the loop
  // afresh.
  if (canMakeNoise) return;
  canMakeNoise = true;
  audioSource->PlayLooped(fliesClip, fliesVolume);
}

HOST_REGISTER(PigGore) {
  type.Base<host::Component>()
      .StaticField("instance", &PigGore::instance)
      .Field("activated", &PigGore::activated)
      .Field("interactable", &PigGore::interactable)
      .Field("audioSource", &PigGore::audioSource)
      .Field("fliesClip", &PigGore::fliesClip)
      .Field("fliesVolume", &PigGore::fliesVolume)
      .Field("lookText", &PigGore::lookText)
      .Field("earlyText", &PigGore::earlyText)
      .Field("canMakeNoise", &PigGore::canMakeNoise)
      .Method("LookAtPile", &PigGore::LookAtPile)
      .Method("EatSomeBacon", &PigGore::EatSomeBacon)
      .Method("EnableSound", &PigGore::EnableSound)
      .Method("ResetInt", &PigGore::ResetInt);
}
