#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/ReplayFormat.h"

namespace host {
class AppFocus;
class Engine;
class EventStream;
class InputDevices;
}  // namespace host

namespace app {

// Plays a replay's frames: feeds each frame's recorded input into the devices (as the only input
// source), and checks at the end of each frame that the event stream's digest is the recorded one.
// The run loop steps the engine with NextDelta() while Running().
class ReplayPlayer {
 public:
  explicit ReplayPlayer(replay::ReplayFile replay);

  const replay::ReplayFile& Replay() const { return replay_; }
  // Joins the run: starts the stream digest, adds the input source and the end-of-frame check.
  // The player must outlive the engine's frames.
  void Attach(host::Engine& engine, host::InputDevices& devices, host::AppFocus& focus, host::EventStream& events);

  // True while frames are left and the stream has matched so far.
  bool Running() const { return !mismatchFrame_ && next_ < replay_.frames.size(); }
  float NextDelta() const { return replay_.frames[next_].unscaledDelta; }
  std::uint64_t FramesPlayed() const { return next_; }
  // Percent of the frames played so far, reported on `progress` (every ten percent of long playbacks).
  void SetProgress(std::function<void(int percent)> progress) { progress_ = std::move(progress); }

  // After the loop: asks for the recorded closing quit, compares the final digest and returns the
  // verdict: 0 with `message` saying so when the playback took the recorded path, 1 otherwise.
  int Finish(host::Engine& engine, std::string& message);

 private:
  void FeedFrame(host::InputDevices& devices);
  void CheckFrame(host::Engine& engine);

  replay::ReplayFile replay_;
  host::AppFocus* focus_ = nullptr;
  host::Engine* engine_ = nullptr;
  host::EventStream* events_ = nullptr;
  std::size_t next_ = 0;
  std::optional<std::uint64_t> mismatchFrame_;
  double mismatchTime_ = 0.0;
  std::function<void(int)> progress_;
  int lastPercent_ = 0;
};

}  // namespace app
