#pragma once

#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"

// The family graveyard: its visit and desecration messages.
class GraveManager : public host::Component {
 public:
  // Scene text (English; translated when the scene loads): entry d - 1 is the message of a visit on day d (1 to 8).
  std::vector<std::string> visitMessages;
  // Scene text (English; translated when the scene loads): shown on entering the desecrated graveyard.
  std::string desecrationMessage;
  static inline host::Ref<GraveManager> instance;

  // Day 7: the graves are found dug up.
  void ChangeGraveStates();
  void OnCreate() override;
};
