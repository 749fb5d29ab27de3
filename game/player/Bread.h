#pragma once

#include "host/Component.h"

// Today's bread, lying in the world. Its object carries an Interactable, which each new day opens to
// interaction when the day has the breakfast chore and closes otherwise; taking the bread closes it
// until the next day.
class Bread : public host::Component {
 public:
  // The bread's use (its Interactable's first action): puts it in hand; once it is there, today's
  // bread is taken and a second use does nothing. A refused take (not the time for it) leaves it.
  void PickUpBread();
  // New-day handler: opens the bread to interaction when today has the breakfast chore, else closes it.
  void EnableInteraction();
  // Closes the bread to interaction (the bread stays in view).
  void DisableInteraction();

  void OnEnable() override;
  void OnDisable() override;
};
