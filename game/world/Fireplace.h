#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/SceneObject.h"

class Interactable;

// The farmhouse fireplace: lit and put out by its action (hover message 0 offers to light, 1 to put
// out), out again every new day, and left alone on the final day.
class Fireplace : public host::Component {
 public:
  // The Interactable on the fireplace, found when created.
  host::Ref<Interactable> interactable;
  // The flames (with their Fire).
  host::Ref<host::SceneObject> fire;
  bool lit = false;

  // The fireplace's action: lights or puts out the fire; "Now's not the time..." on the final day.
  void ToggleFire();
  // New-day handler: the fire out, offering to be lit.
  void Initialise();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
};
