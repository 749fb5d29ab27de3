/*
 * Copies a stored setting into the slider on the same object, on enable and on request.
 */
#include "game/flow/SettingSlider.h"

#include "host/Engine.h"
#include "host/platform/SettingsStore.h"
#include "host/registry/TypeBuilder.h"
#include "host/ui/Slider.h"

void SettingSlider::OnEnable() { Refresh(); }

void SettingSlider::Refresh() {
  host::Slider* slider = GetComponent<host::Slider>();
  if (!slider) {
    GetEngine().LogError("SettingSlider on '" + GetOwner().name + "': no Slider on the object");
    return;
  }
  // A stored 0 is kept, since defaultValue steps in only when there is no value at all.
  slider->SetValueWithoutNotify(GetEngine().Settings().GetFloat(settingKey).value_or(defaultValue));
}

HOST_REGISTER(SettingSlider) {
  type.Base<host::Component>()
      .Field("settingKey", &SettingSlider::settingKey)
      .Field("defaultValue", &SettingSlider::defaultValue);
}
