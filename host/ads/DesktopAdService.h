#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/ads/AdService.h"

namespace host {

class EventStream;
class Logger;

// The advertising service on desktop, where there is no ad network: each request is recorded as an
// "ad" event {"kind", "extras"} in the event stream and one plain log line, and returns at once.
// Kinds: "interstitial", "interstitial2", "treasureBox", "rewardedVideo". Owned by whoever runs the
// game; uninstalls itself when destroyed if it is the installed service.
class DesktopAdService : public AdService {
 public:
  // `log` must outlive the service.
  explicit DesktopAdService(Logger& log);
  ~DesktopAdService() override;

  // Where the events go (null: the log line only). The stream must outlive the attachment.
  void SetEvents(EventStream* events) { events_ = events; }

  void ShowInterstitialAd(const std::vector<std::string>& extras) override;
  void ShowInterstitialAd2(const std::vector<std::string>& extras) override;
  void ShowTreasureBoxAd(const std::vector<std::string>& extras) override;
  void ShowRewardedVideoAd(const std::vector<std::string>& extras) override;

 private:
  void Record(std::string_view kind, const std::vector<std::string>& extras);

  Logger& log_;
  EventStream* events_ = nullptr;
};

}  // namespace host
