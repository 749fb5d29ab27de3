#pragma once

#include "host/Component.h"
#include "host/StaticEvent.h"

// A doorway trigger volume: a body leaving it sets the indoor state to this volume's side.
class IndoorToggler : public host::Component {
 public:
  // Raised after every change attempt.
  static inline host::StaticEvent<> indoorStateChanged;
  // The indoor state a body leaving this volume sets.
  bool indoorSide = false;

  void OnTriggerExit(host::Collider& other) override;
};
