#pragma once

#include <string>

#include "host/Component.h"

// The buried treasure: its handgun messages.
class Treasure : public host::Component {
 public:
  // Scene text (English; translated when the scene loads): shown when the handgun is looked at but cannot be taken.
  std::string glockInspectMessage;
  // Scene text (English; translated when the scene loads): shown when the handgun is taken.
  std::string glockPickupMessage;
};
