#pragma once

#include <string>

#include "host/Component.h"

// On a settings slider (volume, look sensitivity): each time the slider appears it is moved to the
// value stored under `settingKey` (`defaultValue` while none is stored), without raising its change
// callbacks, so the control always shows the level the game plays at.
class SettingSlider : public host::Component {
 public:
  std::string settingKey;
  float defaultValue = 0.0f;

  // Moves the slider to the stored value now (the options screen changed it while it was shown).
  void Refresh();

  void OnEnable() override;
};
