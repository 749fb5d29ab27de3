#pragma once

#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/SceneObject.h"

namespace host {
class Collider;
}

// The family graveyard. Its children are the graves, visited once a day; from day 7 they are dug up
// and walking into the graveyard (its object's trigger volume, armed once) counts as the visit.
class GraveManager : public host::Component {
 public:
  static inline host::Ref<GraveManager> instance;
  // The graves, taken from the children when created.
  std::vector<host::Ref<host::SceneObject>> graveObjects;
  // Scene text (English; translated when the scene loads): entry d - 1 is the message of a visit on day d (1 to 8).
  std::vector<std::string> visitMessages;
  // Seconds from entering the desecrated graveyard to the visit being counted.
  float visitDelay = 10.0f;
  // Scene text (English; translated when the scene loads): shown on entering the desecrated graveyard.
  std::string desecrationMessage;
  // The trigger volume on the manager's object (disabled in the scene until ChangeGraveStates).
  host::Ref<host::Collider> graveyardCollider;

  // New-day handler: every grave offers a visit.
  void EnableGraves();
  // No grave offers a visit.
  void DisableGraves();
  // Day 7: the graves are found dug up; entering the graveyard now counts as the visit.
  void ChangeGraveStates();
  // The delayed call "DelayedVisit": the visit of the desecrated graveyard counts.
  void DelayedVisit();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(host::Collider& other) override;
};
