#pragma once

#include <string>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/SceneObject.h"

// One family grave (a child of the GraveManager's object), visited through its Interactable.
class Grave : public host::Component {
 public:
  // The intact grave's look; the dug-up one's.
  host::Ref<host::SceneObject> undug;
  host::Ref<host::SceneObject> dug;

  // The grave's action: the day's visit, once a day for all the graves.
  void VisitFamily();
  // The visit message of the current day.
  std::string GetDailyMessage() const;
  // The dug-up look replaces the intact one.
  void ChangeDugState();
};
