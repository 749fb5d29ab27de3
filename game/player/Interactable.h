#pragma once

#include <string>

#include "host/Component.h"

// The record that makes a scene object usable: its hover texts and one-time message.
class Interactable : public host::Component {
 public:
  // Scene text (English; translated when the scene loads): hover text while messageId is 0.
  std::string hoverMessage;
  // Scene text (English; translated when the scene loads): hover text while messageId is 1.
  std::string hoverMessage1;
  // Scene text (English; translated when the scene loads): the one-time message, shown on the first use only.
  std::string interactMessage;
};
