#pragma once

#include "host/Component.h"

// A harvestable stalk of the wheat field (a child of the WheatManager's object).
class Wheat : public host::Component {
 public:
  // The stalk's first action: harvested (gone for good) while the day's wheat is short of its target.
  void WheatCollect();
};
