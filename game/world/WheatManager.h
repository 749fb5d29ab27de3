#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/SceneObject.h"

// The wheat field: its children are the stalks.
class WheatManager : public host::Component {
 public:
  static inline host::Ref<WheatManager> instance;
  // The stalks, taken from the children when created; harvested ones read null.
  std::vector<host::Ref<host::SceneObject>> wheatObjects;

  // Every remaining stalk stops being usable (the day's wheat is in).
  void DisableWheat();
  void OnCreate() override;
};
