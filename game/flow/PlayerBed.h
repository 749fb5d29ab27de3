#pragma once

#include "host/Component.h"
#include "host/Ref.h"

class Door;

// The farmhouse bed: sleeping ends the day once the work and dinner are done and the door is shut.
class PlayerBed : public host::Component {
 public:
  host::Ref<Door> farmhouseDoor;

  // The bed's use: refuses with a message, or advances to the next day.
  void Sleep();
};
