#pragma once

#include <string>

#include "host/Component.h"

// The pile of remains in the graveyard: its two messages.
class GravePile : public host::Component {
 public:
  // Scene text (English; translated when the scene loads): shown when the pile is investigated.
  std::string investigateMessage;
  // Scene text (English; translated when the scene loads): shown 4 seconds later.
  std::string investigateMessage2;
};
