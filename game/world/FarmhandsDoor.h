#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/SceneObject.h"

// The farmhand's house door, which changes its look once (day 4).
class FarmhandsDoor : public host::Component {
 public:
  static inline host::Ref<FarmhandsDoor> instance;
  // The door's first look, and its second look (which carries an Interactable).
  host::Ref<host::SceneObject> doorState1;
  host::Ref<host::SceneObject> doorState2;

  // Swaps to the second look and makes it unusable.
  void ChangeDoorState();
  void OnCreate() override;
};
