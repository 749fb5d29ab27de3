/*
 * Builds the test world over the ad scenes and filters its captured events: only those of type
 * "ad" count, and a missing kind or time reads as "" or -1 instead of throwing.
 */
#include "ads/AdWorld.h"

namespace ads_testing {

AdWorld::AdWorld() : TestWorld(testing_support::TestScenes({}, PIGFARM_TEST_DATA_DIR "/../ads/data")) {}

std::vector<std::string> AdWorld::AdKinds() const {
  std::vector<std::string> kinds;
  for (const auto& event : events.Captured())
    if (event.value("type", "") == "ad") kinds.push_back(event.value("kind", ""));
  return kinds;
}

std::vector<double> AdWorld::AdTimes(const std::string& kind) const {
  std::vector<double> times;
  for (const auto& event : events.Captured())
    if (event.value("type", "") == "ad" && event.value("kind", "") == kind) times.push_back(event.value("t", -1.0));
  return times;
}

}  // namespace ads_testing
