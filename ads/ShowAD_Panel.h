#pragma once

#include "ads/CustomType_E.h"
#include "host/Component.h"

// On a panel: opening it (enabling) asks for an interstitial ad (the first variant when `ShowWhite`,
// else the second) and, with `ShowBox`, then for the second variant and the treasure-box ad; closing it
// (disabling) asks for the second variant when `WhenPanelClose`.
class ShowAD_Panel : public host::Component {
 public:
  bool ShowWhite = false;
  bool ShowBox = false;
  CustomType_E customType = CustomType_E::其他模板;
  bool WhenPanelClose = false;

  void OnEnable() override;
  void OnDisable() override;
};
