#pragma once

#include "host/Component.h"
#include "host/Ref.h"

// The notes and letters the player reads. While a note is open the player cannot use the world.
class NotesController : public host::Component {
 public:
  static inline host::Ref<NotesController> instance;

  // A note is open (or has just been closed).
  bool readingNote = false;

  void OnCreate() override;
};
