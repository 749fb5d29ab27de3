#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/SceneObject.h"

namespace host {
class AudioClip;
}

// The wheat field: its children are the stalks, usable again each new day until the day's wheat is in.
class WheatManager : public host::Component {
 public:
  static inline host::Ref<WheatManager> instance;
  // The stalks, taken from the children when created; harvested ones read null.
  std::vector<host::Ref<host::SceneObject>> wheatObjects;
  // One harvest's sound.
  host::Ref<host::AudioClip> wheatHarvestClip;
  float wheatVolume = 1.0f;

  // New-day handler: every remaining stalk is usable.
  void EnableWheat();
  // Every remaining stalk stops being usable (the day's wheat is in).
  void DisableWheat();
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
};
