/*
 * Finds the Button beside it on enable and ties its clicks to the ad service.
 */
#include "ads/AddBox_Btn.h"

#include "host/Engine.h"
#include "host/ads/AdService.h"
#include "host/registry/TypeBuilder.h"
#include "host/ui/Button.h"

void AddBox_Btn::OnEnable() {
  host::Button* button = GetComponent<host::Button>();
  if (!button) {
    GetEngine().LogError("AddBox_Btn on '" + GetOwner().name + "': no Button on the object");
    return;
  }
  // Captures the engine, not this component, so the handler never touches the component's memory.
  button->AddListener([&engine = GetEngine()] { engine.Service<host::AdService>().ShowInterstitialAd2({}); });
}

HOST_REGISTER(AddBox_Btn) { type.Base<host::Component>(); }
