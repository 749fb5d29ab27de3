#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace host {
class Collider;
}
class Door;

// A volume near a door: once the whole day's work (dinner included) is done, the door swings open by
// itself as the player comes near, and the scare is spent.
class DoorOpenScare : public host::Component {
 public:
  host::Ref<Door> doorScript;

  void OnTriggerEnter(host::Collider& other) override;
};
