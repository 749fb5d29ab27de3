#pragma once

#include "host/Object.h"

// A translator of start-up texts. TranslatorManager makes one of every registered concrete subclass;
// each subscribes itself to a manager event in its constructor (and unsubscribes when destroyed).
class Translator : public host::Object {
 public:
  ~Translator() override = default;

  // Translates its share of texts; called through the manager's events.
  virtual void DoTranslate() = 0;

 protected:
  Translator() = default;
};
