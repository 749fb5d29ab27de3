#pragma once

#include "host/Component.h"

// Sits on the pause menu panel and listens to the escape input while the panel is up. The HUD opens
// and closes the menu itself, so the handler has nothing to do.
class PauseMenu : public host::Component {
 public:
  void TogglePauseMenu();

  void OnEnable() override;
  void OnDisable() override;
};
