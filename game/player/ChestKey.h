#pragma once

#include "host/Component.h"

// The key to the house chest, lying in the world. Its Interactable's first action calls PickUpKey.
// The key is never held in hand.
class ChestKey : public host::Component {
 public:
  // Records the key as taken (ItemManager.hasChestKey) and removes it from the world.
  void PickUpKey();
};
