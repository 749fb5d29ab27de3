/*
 * Sends ad requests when the panel is enabled or disabled, chosen by its flags; customType takes
 * no part in the choice.
 */
#include "ads/ShowAD_Panel.h"

#include "host/Engine.h"
#include "host/ads/AdService.h"
#include "host/registry/TypeBuilder.h"

void ShowAD_Panel::OnEnable() {
  host::AdService& ads = GetEngine().Service<host::AdService>();
  if (ShowWhite)
    ads.ShowInterstitialAd({});
  else
    ads.ShowInterstitialAd2({});
  // Adds to the request above: with ShowWhite and ShowBox both set, one opening asks for the first
  // variant, the second, then the treasure box.
  if (ShowBox) {
    ads.ShowInterstitialAd2({});
    ads.ShowTreasureBoxAd({});
  }
}

void ShowAD_Panel::OnDisable() {
  if (WhenPanelClose) GetEngine().Service<host::AdService>().ShowInterstitialAd2({});
}

HOST_REGISTER(ShowAD_Panel) {
  type.Base<host::Component>()
      .Field("ShowWhite", &ShowAD_Panel::ShowWhite)
      .Field("ShowBox", &ShowAD_Panel::ShowBox)
      .Field("customType", &ShowAD_Panel::customType)
      .Field("WhenPanelClose", &ShowAD_Panel::WhenPanelClose);
}
