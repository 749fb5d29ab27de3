/*
 * Runs a one-time investigation. OnEnable starts both loops; LookAtPile, reached by the pile's
 * action or by OnTriggerExit, stops the squeal, completes the objective and schedules
 * FollowUpMessage. The flies keep buzzing after that.
 */
#include "game/world/GravePile.h"

#include "game/flow/ObjectiveManager.h"
#include "game/player/Interactable.h"
#include "game/player/ItemManager.h"
#include "game/presentation/HUDController.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/physics/Collider.h"
#include "host/registry/TypeBuilder.h"

namespace {

constexpr int kHandgun = 3;

}  // namespace

void GravePile::OnEnable() {
  squealSource->PlayLooped(squealClip, squealVolume);
  fliesSource->PlayLooped(fliesClip, fliesVolume);
}

void GravePile::OnTriggerExit(host::Collider&) { LookAtPile(); }

void GravePile::LookAtPile() {
  // The action and the trigger can both arrive here. The flag lets only the first through, so the
  // objective and the follow-up happen once.
  if (lookedAtPile) return;
  lookedAtPile = true;
  if (auto* interactable = GetComponent<Interactable>()) interactable->canInteract = false;
  HUDController::instance->ShowMessage(investigateMessage);
  HUDController::instance->DisableInteractionText();
  ObjectiveManager::instance->CompleteObjective("investigatenoise");
  squealSource->Stop();
  // The delay leaves the first message time on screen before FollowUpMessage shows the second one.
  CallLater("FollowUpMessage", 4.0f);
}

void GravePile::FollowUpMessage() {
  // Without the gun, the item in hand is left as it is.
  if (ItemManager::instance->hasGlock) ItemManager::instance->PickUpItem(kHandgun);
  HUDController::instance->ShowMessage(investigateMessage2);
  HUDController::instance->ShowObjectivesText();
}

HOST_REGISTER(GravePile) {
  type.Base<host::Component>()
      .Field("investigateMessage", &GravePile::investigateMessage)
      .Field("investigateMessage2", &GravePile::investigateMessage2)
      .Field("fliesSource", &GravePile::fliesSource)
      .Field("fliesClip", &GravePile::fliesClip)
      .Field("fliesVolume", &GravePile::fliesVolume)
      .Field("squealSource", &GravePile::squealSource)
      .Field("squealClip", &GravePile::squealClip)
      .Field("squealVolume", &GravePile::squealVolume)
      .Field("lookedAtPile", &GravePile::lookedAtPile)
      .Method("LookAtPile", &GravePile::LookAtPile)
      .Method("FollowUpMessage", &GravePile::FollowUpMessage);
}
