/*
 * Turns ad requests into records: the Show methods each pass their own kind string to Record,
 * which emits the event first and then writes the log line.
 */
#include "host/ads/DesktopAdService.h"

#include <nlohmann/json.hpp>

#include "host/Engine.h"
#include "host/platform/EventStream.h"
#include "host/platform/Logger.h"

namespace host {

DesktopAdService::DesktopAdService(Logger& log) : log_(log) {}

void DesktopAdService::Attach(Engine& engine) {
  // Registered under the interface type, because the game looks the service up as AdService, not
  // as this class.
  engine.AttachService<AdService>(this);
  SetEvents(engine.Events());
}

void DesktopAdService::ShowInterstitialAd(const std::vector<std::string>& extras) { Record("interstitial", extras); }

void DesktopAdService::ShowInterstitialAd2(const std::vector<std::string>& extras) { Record("interstitial2", extras); }

void DesktopAdService::ShowTreasureBoxAd(const std::vector<std::string>& extras) { Record("treasureBox", extras); }

void DesktopAdService::ShowRewardedVideoAd(const std::vector<std::string>& extras) { Record("rewardedVideo", extras); }

void DesktopAdService::Record(std::string_view kind, const std::vector<std::string>& extras) {
  // The log line still comes out when no stream has been set.
  if (events_) events_->Emit("ad", {{"kind", kind}, {"extras", extras}});
  log_.Info("ad requested: " + std::string(kind));
}

}  // namespace host
