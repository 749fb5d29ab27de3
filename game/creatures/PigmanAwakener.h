#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace host {
class Collider;
}

// The trigger volume past the farm gate: leaving it wakes the pig man and turns the volume into a
// wall behind the player; a second volume (off in the scene) then tells the player there is no way back.
class PigmanAwakener : public host::Component {
 public:
  // The awakener's own collider, made solid once the player has passed.
  host::Ref<host::Collider> thisCollider;
  // The second trigger volume, enabled 1 s after the pass.
  host::Ref<host::Collider> messageTrigger;

  // The delayed call "EnableMessageTrigger".
  void EnableMessageTrigger();

  void OnTriggerEnter(host::Collider& other) override;
  void OnTriggerExit(host::Collider& other) override;
};
