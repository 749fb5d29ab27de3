#pragma once

#include <string>
#include <vector>

#include "support/TestScenes.h"

namespace ads_testing {

// The game's headless test world (the desktop ad service included) over the scenes of tests/ads/data,
// with the ad requests read back from the event stream.
class AdWorld : public testing_support::TestWorld {
 public:
  AdWorld();

  // Kinds of the ad requests so far, in order.
  std::vector<std::string> AdKinds() const;
  // Game times of the ad requests of `kind`, in order.
  std::vector<double> AdTimes(const std::string& kind) const;
  void ClearEvents() { events.ClearCaptured(); }
};

}  // namespace ads_testing
