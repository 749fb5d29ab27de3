/*
 * Moves captured events out of the stream into a bounded queue of JSON lines, dropping the oldest
 * beyond the limit.
 */
#include "app/autoplay/RecentEvents.h"

#include "host/platform/EventStream.h"

namespace app::autoplay {

RecentEvents::RecentEvents(host::EventStream* events, size_t keep) : events_(events), keep_(keep) {
  if (events_) events_->SetCapture(true);
}

RecentEvents::~RecentEvents() {
  if (events_) events_->SetCapture(false);
}

void RecentEvents::Collect() {
  if (!events_ || events_->Captured().empty()) return;
  for (const auto& event : events_->Captured()) {
    // The replace handler substitutes invalid UTF-8, which would otherwise make dump throw.
    lines_.push_back(event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    if (lines_.size() > keep_) lines_.pop_front();
  }
  events_->ClearCaptured();
}

}  // namespace app::autoplay
