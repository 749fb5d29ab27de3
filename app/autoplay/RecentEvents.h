#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace host {
class EventStream;
}

namespace app::autoplay {

// The last few observable events of the run, to tell what happened just before the bot got stuck.
// It takes over the stream's capture (it is the only user of it in a run of the game): every frame
// it moves what was captured into its own short list.
class RecentEvents {
 public:
  explicit RecentEvents(host::EventStream* events, size_t keep = 12);
  ~RecentEvents();
  RecentEvents(const RecentEvents&) = delete;
  RecentEvents& operator=(const RecentEvents&) = delete;

  // Takes the events captured since the last call.
  void Collect();
  // The kept events as JSON lines, oldest first.
  std::vector<std::string> Lines() const { return {lines_.begin(), lines_.end()}; }

 private:
  host::EventStream* events_;
  size_t keep_;
  std::deque<std::string> lines_;
};

}  // namespace app::autoplay
