// The desktop advertising service records every request as an "ad" event and a plain log line.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/Engine.h"
#include "host/ads/AdService.h"
#include "host/ads/DesktopAdService.h"
#include "host/platform/EventStream.h"
#include "host/platform/Logger.h"

namespace {

// One row of the table: the request to make, and the kind and extras its event must carry.
struct Request {
  std::function<void(host::AdService&)> call;
  std::string kind;
  std::vector<std::string> extras;
};

TEST(DesktopAdService, RecordsEachRequestAsAnEventAndALogLine) {
  const std::vector<Request> requests = {
      {[](host::AdService& ads) { ads.ShowInterstitialAd({}); }, "interstitial", {}},
      {[](host::AdService& ads) { ads.ShowInterstitialAd2({}); }, "interstitial2", {}},
      {[](host::AdService& ads) { ads.ShowTreasureBoxAd({}); }, "treasureBox", {}},
      {[](host::AdService& ads) { ads.ShowRewardedVideoAd({""}); }, "rewardedVideo", {""}},
  };
  for (const Request& request : requests) {
    // Logger, stream and service are new for each request, so the counts below cover that request
    // alone.
    host::Logger log;
    log.SetEcho(false);
    log.SetCapture(true);
    host::EventStream events;
    events.SetCapture(true);
    // Sets the time and frame that the event must carry as "t" and "frame".
    events.SetClock(2.5, 150);
    host::DesktopAdService ads(log);
    ads.SetEvents(&events);

    request.call(ads);

    // Fatal on a mismatch, because front() needs an element; the streamed kind tells which row
    // failed.
    ASSERT_EQ(events.Captured().size(), 1u) << request.kind;
    const auto& event = events.Captured().front();
    // Compared as text from an ordered_json, so the order of the keys is checked along with their
    // values.
    EXPECT_EQ(event.dump(),
              nlohmann::ordered_json(
                  {{"t", 2.5}, {"frame", 150}, {"type", "ad"}, {"kind", request.kind}, {"extras", request.extras}})
                  .dump());
    EXPECT_EQ(log.Captured(), (std::vector<host::LogLine>{{host::LogLevel::Plain, "ad requested: " + request.kind}}));
  }
}

// SetEvents is not called here: the log line must not depend on a stream being there.
TEST(DesktopAdService, WithoutAStreamOnlyLogs) {
  host::Logger log;
  log.SetEcho(false);
  log.SetCapture(true);
  host::DesktopAdService ads(log);
  ads.ShowTreasureBoxAd({});
  EXPECT_EQ(log.Captured().size(), 1u);
}

// An engine finds only what was attached to it. Service throws std::logic_error when there is
// nothing to return, while FindService gives a null pointer.
TEST(AdService, TheAttachedServiceIsTheEnginesAndNoOtherEngineSeesIt) {
  host::Logger log;
  log.SetEcho(false);
  host::DesktopAdService ads(log);
  host::Engine engine(log);
  EXPECT_THROW(engine.Service<host::AdService>(), std::logic_error);
  ads.Attach(engine);
  EXPECT_EQ(&engine.Service<host::AdService>(), &ads);
  host::Engine other(log);
  EXPECT_EQ(other.FindService<host::AdService>(), nullptr);
  EXPECT_THROW(other.Service<host::AdService>(), std::logic_error);
}

}  // namespace
