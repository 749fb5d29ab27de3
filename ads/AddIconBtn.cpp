/*
 * Requests the next scene and two ads when StartGame is invoked; at start it gives two buttons
 * empty click handlers and logs an error for each one that is missing.
 */
#include "ads/AddIconBtn.h"

#include "host/Engine.h"
#include "host/ads/AdService.h"
#include "host/registry/TypeBuilder.h"
#include "host/ui/Button.h"

void AddIconBtn::OnStart() {
  // Placeholders the publisher's build fills in; on desktop both buttons do nothing of their own.
  if (host::Button* button = GetComponent<host::Button>())
    button->AddListener([] {});
  else
    GetEngine().LogError("AddIconBtn on '" + GetOwner().name + "': no Button on the object");
  if (PrivacyBtn)
    PrivacyBtn->AddListener([] {});
  else
    GetEngine().LogError("AddIconBtn on '" + GetOwner().name + "': PrivacyBtn is not set");
}

void AddIconBtn::StartGame() {
  // With build index 0 active this asks for scene 1; the ad requests follow in the same call.
  GetEngine().LoadScene(GetEngine().CurrentSceneBuildIndex() + 1);
  host::AdService& ads = GetEngine().Service<host::AdService>();
  ads.ShowTreasureBoxAd({});
  ads.ShowInterstitialAd2({});
}

HOST_REGISTER(AddIconBtn) {
  type.Base<host::Component>().Field("PrivacyBtn", &AddIconBtn::PrivacyBtn).Method("StartGame", &AddIconBtn::StartGame);
}
