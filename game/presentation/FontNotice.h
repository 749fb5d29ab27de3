#pragma once

#include "host/Component.h"

// On the main menu: says, when no font could draw the Chinese texts, that the game runs in English
// and which package to install. Needs a Text on its object; hides the object otherwise.
class FontNotice : public host::Component {
 public:
  void OnStart() override;
};
