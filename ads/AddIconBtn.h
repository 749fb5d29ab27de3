#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace host {
class Button;
}

// On the start control: StartGame moves on to the next scene of the build order and asks for the
// treasure-box ad and the second interstitial variant.
class AddIconBtn : public host::Component {
 public:
  // The privacy button beside the start control (its behaviour belongs to the publisher).
  host::Ref<host::Button> PrivacyBtn;

  // Requests the scene after the active one in the build order, then the treasure-box ad, then the
  // second interstitial variant.
  void StartGame();

  void OnStart() override;
};
