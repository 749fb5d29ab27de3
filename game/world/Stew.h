#pragma once

#include <string>

#include "host/Component.h"

// The stew pot: its refusal messages.
class Stew : public host::Component {
 public:
  // Scene text (English; translated when the scene loads): shown when cooking is tried before the day's chores are done.
  std::string earlyText;
  // Scene text (English; translated when the scene loads): shown when cooking is tried while the pile of pig carcasses is present.
  std::string pigPileText;
};
