#pragma once

#include <string>

#include "host/Component.h"
#include "host/Ref.h"

namespace host {
class AudioClip;
class AudioSource;
}  // namespace host
class Interactable;

// The pile of pig carcasses that takes the pigs' place: it can be looked at and, once the day's work
// is done, eaten from for dinner. Flies start buzzing over it at the first door used after it appears.
// Scene singleton: a second pile removes its own scene object when enabled.
class PigGore : public host::Component {
 public:
  static inline host::Ref<PigGore> instance;

  // Set when the pile is enabled (it is in the farm); never cleared.
  bool activated = false;
  // The Interactable of the pile's object, found before the first frame.
  host::Ref<Interactable> interactable;
  // Plays the flies' buzz.
  host::Ref<host::AudioSource> audioSource;
  host::Ref<host::AudioClip> fliesClip;
  float fliesVolume = 1.0f;
  // Scene text (English; translated when the scene loads): shown when the pile is looked at.
  std::string lookText;
  // Scene text (English; translated when the scene loads): shown when eating from it is tried before the day's chores
  // are done.
  std::string earlyText;
  // False until the flies start; then true for good.
  bool canMakeNoise = false;

  // The pile's first action: shows lookText.
  void LookAtPile();
  // The pile's second action: dinner once the day's work is done.
  void EatSomeBacon();
  // Starts the flies' loop, once (later calls do nothing).
  void EnableSound();
  // New-day handler: the pile offers interaction again (message and action numbers stay).
  void ResetInt();

  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
};
