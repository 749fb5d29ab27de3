#pragma once

#include <string>
#include <vector>

namespace host {

// The publisher's advertising service as the game sees it: four requests, each fire-and-forget.
// `extras` is the list of extra arguments the publisher's calls take (empty for all but the
// rewarded video). Whoever runs the game attaches one implementation to the engine; the game's ad
// hooks reach it as the engine's service (`GetEngine().Service<host::AdService>()`) and never create
// or configure it.
class AdService {
 public:
  AdService() = default;
  AdService(const AdService&) = delete;
  AdService& operator=(const AdService&) = delete;
  virtual ~AdService() = default;

  // Shows an interstitial ad, first variant.
  virtual void ShowInterstitialAd(const std::vector<std::string>& extras) = 0;
  // Shows an interstitial ad, second variant.
  virtual void ShowInterstitialAd2(const std::vector<std::string>& extras) = 0;
  // Shows the treasure-box ad.
  virtual void ShowTreasureBoxAd(const std::vector<std::string>& extras) = 0;
  // Shows a rewarded video ad.
  virtual void ShowRewardedVideoAd(const std::vector<std::string>& extras) = 0;
};

}  // namespace host
