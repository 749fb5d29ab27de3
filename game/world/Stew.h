#pragma once

#include <string>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/SceneObject.h"

namespace host {
class AudioClip;
class AudioSource;
}  // namespace host
class Interactable;

// The stew pot: cooks the dinner once the day's chores are done; the cooked bowl is then taken as an
// item. Its Interactable's message and action 0 offer cooking, 1 taking the bowl.
class Stew : public host::Component {
 public:
  // The cooked bowl, shown from the start of cooking until it is taken.
  host::Ref<host::SceneObject> stewObject;
  // The fire under the pot, shown while cooking.
  host::Ref<host::SceneObject> fireObject;
  float stewCookTime = 5.0f;
  // The pot's own source; plays stewCookingClip once when cooking starts.
  host::Ref<host::AudioSource> audioSource;
  host::Ref<host::AudioClip> stewCookingClip;
  float stewVolume = 1.0f;
  // Scene text (English; translated when the scene loads): shown when cooking is tried before the day's chores are
  // done.
  std::string earlyText;
  // Scene text (English; translated when the scene loads): shown when cooking is tried while the pile of pig carcasses
  // is present.
  std::string pigPileText;
  // The Interactable of the pot's object, found before the first frame.
  host::Ref<Interactable> interactable;

  // New-day handler: bowl and fire hidden, the pot offers cooking.
  void Initialise();
  // First action: cooks, or says why not; nothing while the pot is closed (cooking).
  void StartCookingStew();
  // The end of cooking (the delayed call "FinishCookingStew"): the pot offers the bowl.
  void FinishCookingStew();
  // Second action: the bowl becomes the item in hand, once.
  void PickUpStew();

  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
};
