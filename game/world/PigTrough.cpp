/*
 * Runs the trough's daily cycle. The new-day event calls ResetFood, which lowers the slop and
 * reopens the trough; FeedPigs starts SlopRise, closes the trough and completes the objective.
 * Heights are measured from startPos.
 */
#include "game/world/PigTrough.h"

#include <algorithm>

#include "game/flow/DayManager.h"
#include "game/flow/ObjectiveManager.h"
#include "game/player/Interactable.h"
#include "game/player/PlayerSFX.h"
#include "host/Engine.h"
#include "host/Transform.h"
#include "host/audio/AudioClip.h"
#include "host/registry/TypeBuilder.h"

void PigTrough::OnEnable() { DayManager::initialiseDay.Add(this, &PigTrough::ResetFood); }

void PigTrough::OnDisable() { DayManager::initialiseDay.Remove(this, &PigTrough::ResetFood); }

void PigTrough::OnStart() { interactable = GetComponent<Interactable>(); }

void PigTrough::ResetFood() {
  SLOP->SetPosition(startPos->Position());
  // On the final day canInteract is left as it was rather than set to false.
  if (!ObjectiveManager::instance->finalDayObjectives) interactable->canInteract = true;
}

void PigTrough::FeedPigs() {
  ObjectiveManager& objectives = *ObjectiveManager::instance;
  // Once the pigs are fed, a use only closes the trough, with no second rise or sound.
  if (objectives.fedPigs) {
    interactable->canInteract = false;
    return;
  }
  StartRoutine(SlopRise());
  PlayerSFX::instance->PlaySound(slopClip, slopVolume);
  interactable->canInteract = false;
  objectives.CompleteObjective("feedpigs");
}

host::Routine PigTrough::SlopRise() {
  const glm::vec3 targetPos = startPos->Position() + glm::vec3(0.0f, 1.0f, 0.0f) * slopRiseDist;
  float elapsed = 0.0f;
  // The defaults give 0.2 / 0.5 = 0.4 s. A slopSpeed of 0 would make this infinite and the slop
  // would never rise.
  const float duration = slopRiseDist / slopSpeed;
  while (elapsed < duration) {
    elapsed += Time().DeltaTime();
    const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
    const glm::vec3 from = startPos->Position();
    // With those defaults, 0.1 s in, t is 0.25 and the slop stands 0.05 above the mark.
    SLOP->SetPosition(from + t * (targetPos - from));
    co_await host::NextFrame();
  }
  // If slopRiseDist is 0 the loop is skipped and this line alone places the slop.
  SLOP->SetPosition(targetPos);
}

HOST_REGISTER(PigTrough) {
  type.Base<host::Component>()
      .Field("SLOP", &PigTrough::SLOP)
      .Field("slopSpeed", &PigTrough::slopSpeed)
      .Field("slopRiseDist", &PigTrough::slopRiseDist)
      .Field("startPos", &PigTrough::startPos)
      .Field("interactable", &PigTrough::interactable)
      .Field("slopClip", &PigTrough::slopClip)
      .Field("slopVolume", &PigTrough::slopVolume)
      .Method("ResetFood", &PigTrough::ResetFood)
      .Method("FeedPigs", &PigTrough::FeedPigs);
}
