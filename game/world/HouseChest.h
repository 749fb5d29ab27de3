#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Routine.h"
#include "host/SceneObject.h"

namespace host {
class AudioClip;
class Collider;
class Transform;
}  // namespace host

// The house chest: opens for good with the chest key. Opening swaps the closed chest's collider for
// the open chest's colliders and turns the lid up over one second.
class HouseChest : public host::Component {
 public:
  // The lid (its hinge).
  host::Ref<host::Transform> chestTop;
  host::Ref<host::AudioClip> chestOpenClip;
  float chestOpenVolume = 1.0f;
  // The chest's own collider, taken (and disabled) when the chest opens.
  host::Ref<host::Collider> oldCollider;
  // Holds the colliders of the open chest; activated when it opens.
  host::Ref<host::SceneObject> newColliders;

  // The chest's action: "It's locked..." without the key, else opens the chest.
  void OpenChest();
  // The lid's turn from where it stands to its open pose over one second (started by OpenChest).
  host::Routine ChestAnim();
};
