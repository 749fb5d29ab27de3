#pragma once

#include <string>

#include "host/Component.h"
#include "host/Ref.h"

// The lantern lying in the world, to be taken on the last day only. Its Interactable's first action
// calls PickUpLantern.
class LanternPickup : public host::Component {
 public:
  static inline host::Ref<LanternPickup> instance;

  // Scene text (English; translated when the scene loads): shown when the lantern cannot be taken.
  std::string cantPickUpMessage;
  // False until the last day.
  bool canPickUp = false;
  // The lantern has been taken (read by the doors; never reset).
  bool pickedUpLantern = false;

  // Takes the lantern into hand and takes it out of the world, or shows cantPickUpMessage.
  void PickUpLantern();

  void OnCreate() override;
};
