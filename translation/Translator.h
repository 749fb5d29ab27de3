#pragma once

#include "host/Object.h"

class TranslatorManager;

// A translator of start-up texts. TranslatorManager makes one of every registered concrete subclass
// and connects it; each subscribes itself to a manager event then (and unsubscribes when destroyed,
// before its manager).
class Translator : public host::Object {
 public:
  ~Translator() override = default;

  // Joins `manager`, which made it and owns it. Called once.
  virtual void Connect(TranslatorManager& manager) = 0;

  // Translates its share of texts; called through the manager's events.
  virtual void DoTranslate() = 0;

 protected:
  Translator() = default;
};
