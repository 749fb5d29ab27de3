/*
 * Turns one stalk into one report of the "wheat" objective, then removes the stalk's object from
 * the scene.
 */
#include "game/world/Wheat.h"

#include "game/flow/ObjectiveManager.h"
#include "game/player/PlayerSFX.h"
#include "game/world/WheatManager.h"
#include "host/Engine.h"
#include "host/audio/AudioClip.h"
#include "host/registry/TypeBuilder.h"

void Wheat::WheatCollect() {
  ObjectiveManager& objectives = *ObjectiveManager::instance;
  // With a target of 10, a stalk used at wheatCollected 10 stays standing, silent and uncounted.
  if (objectives.wheatCollected >= objectives.wheatTarget || objectives.finalDayObjectives) return;
  PlayerSFX::instance->PlaySound(WheatManager::instance->wheatHarvestClip, WheatManager::instance->wheatVolume);
  objectives.CompleteObjective("wheat");
  GetEngine().Destroy(GetOwner());
}

HOST_REGISTER(Wheat) { type.Base<host::Component>().Method("WheatCollect", &Wheat::WheatCollect); }
