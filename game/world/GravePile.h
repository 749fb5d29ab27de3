#pragma once

#include <string>

#include "host/Component.h"
#include "host/Ref.h"

namespace host {
class AudioClip;
class AudioSource;
class Collider;
}  // namespace host

// The pile of remains in the graveyard on the final night: it squeals and buzzes until investigated
// (used, or a body leaves its trigger volume), which is the noise the player was sent to look into.
class GravePile : public host::Component {
 public:
  // Scene text (English; translated when the scene loads): shown when the pile is investigated.
  std::string investigateMessage;
  // Scene text (English; translated when the scene loads): shown 4 seconds later.
  std::string investigateMessage2;
  host::Ref<host::AudioSource> fliesSource;
  host::Ref<host::AudioClip> fliesClip;
  float fliesVolume = 1.0f;
  host::Ref<host::AudioSource> squealSource;
  host::Ref<host::AudioClip> squealClip;
  float squealVolume = 1.0f;
  // False until the pile has been investigated.
  bool lookedAtPile = false;

  // The pile's action (also when a body leaves its volume): investigated, once.
  void LookAtPile();
  // The delayed call "FollowUpMessage": the second message, the handgun in hand if it was taken.
  void FollowUpMessage();

  void OnEnable() override;
  void OnTriggerExit(host::Collider& other) override;
};
