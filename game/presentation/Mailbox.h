#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/SceneObject.h"

// The mailbox: the day's letter is switched on in it.
class Mailbox : public host::Component {
 public:
  static inline host::Ref<Mailbox> instance;
  // The letter objects, indexed from 0.
  std::vector<host::Ref<host::SceneObject>> letters;

  // Switches letter `no` on; a number outside the list is ignored.
  void SpawnLetter(int no);
  // Switches every letter off.
  void RemoveLetters();
  void OnCreate() override;
};
