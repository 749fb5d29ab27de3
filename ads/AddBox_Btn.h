#pragma once

#include "host/Component.h"

// On a button: every time this component is enabled it adds one more click handler to the button on
// its object, each asking for the second interstitial variant. Handlers stay when it is disabled.
class AddBox_Btn : public host::Component {
 public:
  void OnEnable() override;
};
