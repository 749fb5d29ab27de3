#pragma once

#include <string>

#include "host/Component.h"

// A door or gate leaf: its refusal message.
class Door : public host::Component {
 public:
  // Scene text (English; translated when the scene loads): shown by a door that cannot open, or by the farm gate while it is shut.
  std::string lockedMessage;
  // The leaf stands open.
  bool isOpen = false;
};
