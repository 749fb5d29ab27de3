/*
 * Hides this component's owner object after a delay, through the delayed call named
 * "PigManDisappear". The call is scheduled from a trigger entry, from TriggerPigManDisappear or
 * from the note scare, which OnUpdate starts by watching NotesController. The ways in differ in
 * their delay: disappearTime for the first two, noteScareDisappearTime for the note scare.
 */
#include "game/creatures/PigManBedScare.h"

#include "game/flow/ObjectiveManager.h"
#include "game/presentation/NotesController.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/physics/Collider.h"
#include "host/registry/TypeBuilder.h"

void PigManBedScare::OnTriggerEnter(host::Collider&) { CallLater("PigManDisappear", disappearTime); }

void PigManBedScare::TriggerPigManDisappear() {
  if (ObjectiveManager::instance->ObjectivesDone()) CallLater("PigManDisappear", disappearTime);
}

void PigManBedScare::OnUpdate() {
  // noteScareTriggered latches the scare: once set, the notes are no longer looked at and the
  // sting cannot start again from here.
  if (!isNoteScare || noteScareTriggered) return;
  const auto& notes = NotesController::instance;
  if (notes && notes->drawingSeen && notes->mapSeen) TriggerNoteScare();
}

void PigManBedScare::TriggerNoteScare() {
  // Set first, so that the next frame's OnUpdate returns early although both notes still count as
  // seen.
  noteScareTriggered = true;
  pigMan->SetActive(true);
  audioSource->volume = attentionvolume;
  audioSource->PlayOneShot(attentionClip);
  CallLater("PigManDisappear", noteScareDisappearTime);
}

// Switches off the owner, not pigMan.
void PigManBedScare::PigManDisappear() { GetOwner().SetActive(false); }

HOST_REGISTER(PigManBedScare) {
  type.Base<host::Component>()
      .Field("pigMan", &PigManBedScare::pigMan)
      .Field("disappearTime", &PigManBedScare::disappearTime)
      .Field("isNoteScare", &PigManBedScare::isNoteScare)
      .Field("noteScareTriggered", &PigManBedScare::noteScareTriggered)
      .Field("noteScareDisappearTime", &PigManBedScare::noteScareDisappearTime)
      .Field("audioSource", &PigManBedScare::audioSource)
      .Field("attentionClip", &PigManBedScare::attentionClip)
      .Field("attentionvolume", &PigManBedScare::attentionvolume)
      .Method("TriggerPigManDisappear", &PigManBedScare::TriggerPigManDisappear)
      .Method("TriggerNoteScare", &PigManBedScare::TriggerNoteScare)
      .Method("PigManDisappear", &PigManBedScare::PigManDisappear);
}
