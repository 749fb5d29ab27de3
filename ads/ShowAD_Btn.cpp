#include "ads/ShowAD_Btn.h"

#include "host/Engine.h"
#include "host/Ref.h"
#include "host/ads/AdService.h"
#include "host/registry/TypeBuilder.h"
#include "host/ui/Button.h"

void ShowAD_Btn::OnStart() {
  host::Button* button = GetComponent<host::Button>();
  if (!button) {
    GetEngine().LogError("ShowAD_Btn on '" + GetOwner().name + "': no Button on the object");
    return;
  }
  // The handler reads the flag at click time and goes quiet once this component is gone.
  button->AddListener([self = host::Ref<ShowAD_Btn>(this)] {
    if (!self) return;
    if (self->isWhiteAD)
      self->GetEngine().Service<host::AdService>().ShowInterstitialAd({});
    else
      self->GetEngine().Service<host::AdService>().ShowInterstitialAd2({});
  });
}

HOST_REGISTER(ShowAD_Btn) {
  type.Base<host::Component>().Field("customType", &ShowAD_Btn::customType).Field("isWhiteAD", &ShowAD_Btn::isWhiteAD);
}
