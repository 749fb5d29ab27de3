#pragma once

#include "ads/CustomType_E.h"
#include "host/Component.h"

// On a button: each click asks for an interstitial ad, the first variant when `isWhiteAD`, else the
// second.
class ShowAD_Btn : public host::Component {
 public:
  CustomType_E customType = CustomType_E::其他模板;
  bool isWhiteAD = false;

  void OnStart() override;
};
