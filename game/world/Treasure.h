#pragma once

#include <string>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/SceneObject.h"

namespace host {
class AudioClip;
class Collider;
}  // namespace host

// The buried treasure: dug up once; the handgun inside can be taken only by a player who has
// finished the game before.
class Treasure : public host::Component {
 public:
  // The opened hole, shown when dug.
  host::Ref<host::SceneObject> dug;
  // The treasure's own collider, taken when digging (then off, out of the interaction ray's way).
  host::Ref<host::Collider> thisCollider;
  // Scene text (English; translated when the scene loads): shown when the handgun is looked at but cannot be taken.
  std::string glockInspectMessage;
  // Scene text (English; translated when the scene loads): shown when the handgun is taken.
  std::string glockPickupMessage;
  host::Ref<host::AudioClip> digSound;
  float digVolume = 1.0f;
  // The handgun lying in the treasure.
  host::Ref<host::SceneObject> glock;

  // The treasure's action: dug up.
  void DigTreasure();
  // The handgun's action: looked at, or taken with the knowledge of an earlier ending.
  void InspectGlock();
};
