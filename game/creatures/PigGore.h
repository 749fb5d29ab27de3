#pragma once

#include <string>

#include "host/Component.h"

// The pile of pig carcasses: its two messages.
class PigGore : public host::Component {
 public:
  // Scene text (English; translated when the scene loads): shown when the pile is looked at.
  std::string lookText;
  // Scene text (English; translated when the scene loads): shown when eating from it is tried before the day's chores are done.
  std::string earlyText;
};
