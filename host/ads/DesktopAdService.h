#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/ads/AdService.h"

namespace host {

class Engine;
class EventStream;
class Logger;

// The advertising service on desktop, where there is no ad network: each request is recorded as an
// "ad" event {"kind", "extras"} in the event stream and one plain log line, and returns at once.
// Kinds: "interstitial", "interstitial2", "treasureBox", "rewardedVideo". Owned by whoever runs the
// game, made before the engine and destroyed after it.
class DesktopAdService : public AdService {
 public:
  // `log` must outlive the service.
  explicit DesktopAdService(Logger& log);

  // Becomes the engine's AdService, recording into the engine's event stream.
  void Attach(Engine& engine);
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
