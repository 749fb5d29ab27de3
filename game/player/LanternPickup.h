#pragma once

#include <string>

#include "host/Component.h"

// The lantern lying in the world: its refusal message.
class LanternPickup : public host::Component {
 public:
  // Scene text (English; translated when the scene loads): shown when the lantern cannot be taken.
  std::string cantPickUpMessage;
};
