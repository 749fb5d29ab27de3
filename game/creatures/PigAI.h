#pragma once

#include "host/Component.h"

// A pig of the pen.
class PigAI : public host::Component {
 public:
  // This pig turns to face the player once activated.
  bool theChosenOne = false;
  bool activated = false;
};
