/*
 * Drives a run from a recorded session: FeedFrame hands out the current frame's inputs, and
 * CheckFrame compares the event stream's digest at the frame's end. Both work on the frame at
 * next_, which moves on only after a match, so the first mismatch stops the playback for good.
 * Attach has to come before the first frame, because it sets the pointers and starts the digest;
 * Finish gives the verdict once the loop is over.
 */
#include "app/ReplayPlayer.h"

#include <cstdio>

#include "host/Engine.h"
#include "host/input/InputDevices.h"
#include "host/platform/AppFocus.h"
#include "host/platform/EventStream.h"

namespace app {

namespace {

// Playbacks of more frames than this report their progress.
constexpr std::size_t kLongPlayback = 1200;

// Sixteen digits and the closing zero fill the 17 bytes exactly; 255 becomes 00000000000000ff.
std::string Hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

ReplayPlayer::ReplayPlayer(replay::ReplayFile replay) : replay_(std::move(replay)) {}

void ReplayPlayer::Attach(host::Engine& engine, host::InputDevices& devices, host::AppFocus& focus,
                          host::EventStream& events) {
  engine_ = &engine;
  focus_ = &focus;
  events_ = &events;
  // The digest runs on from this point, so it must start at the same moment of the run as it did
  // when recording, or the comparisons would not cover the same events.
  events.StartDigest();
  devices.AddSource([this](host::InputDevices& d) { FeedFrame(d); });
  engine.AddPhaseHandler(host::FramePhase::EndOfFrame, [this, &engine] { CheckFrame(engine); });
}

void ReplayPlayer::FeedFrame(host::InputDevices& devices) {
  // Once the frames are used up, next_ equals their count and must not be used as an index.
  if (!Running()) return;
  for (const host::DeviceInput& input : replay_.frames[next_].inputs) {
    switch (input.kind) {
      case host::DeviceInput::Kind::Focus: focus_->SetFocused(input.down); break;
      case host::DeviceInput::Kind::Quit: engine_->Quit(input.text); break;
      default: devices.Apply(input); break;
    }
  }
}

void ReplayPlayer::CheckFrame(host::Engine& engine) {
  if (!Running()) return;
  // A frame keeps only the low 32 bits of the digest, so the running one is cut to match. The full
  // 64 bits are compared once, in Finish.
  if (static_cast<std::uint32_t>(events_->Digest()) != replay_.frames[next_].digestAfter) {
    // Counted from one for the message: a mismatch while next_ is 0 is reported as frame 1.
    mismatchFrame_ = next_ + 1;
    mismatchTime_ = engine.Time().TimeExact();
    return;
  }
  ++next_;
  if (progress_ && replay_.frames.size() > kLongPlayback) {
    const int percent = static_cast<int>(next_ * 100 / replay_.frames.size());
    // Reports when the tens digit grows: with 2000 frames, 199 played give 9 and 200 give 10, so
    // the callback gets 10.
    if (percent / 10 > lastPercent_ / 10) progress_(percent);
    lastPercent_ = percent;
  }
}

int ReplayPlayer::Finish(host::Engine& engine, std::string& message) {
  char time[32];
  if (mismatchFrame_) {
    std::snprintf(time, sizeof time, "%.3f", mismatchTime_);
    message = "the playback left the recorded path at frame " + std::to_string(*mismatchFrame_) + " (game time " +
              time + " s): its event stream differs from the recorded session's from there on";
    return 1;
  }
  const std::string played = std::to_string(next_) + (next_ == 1 ? " frame" : " frames");
  if (next_ < replay_.frames.size()) {
    message = "the playback ended after " + played + " of " + std::to_string(replay_.frames.size()) +
              " (the game quit early): the recorded session went on";
    return 1;
  }
  // A crash or the size cap left no closing quit to repeat, so the frame checks already passed
  // decide the result.
  switch (replay_.end.ending) {
    case replay::Ending::Crash:
      message = "played " + played + ", the same path as the recorded session up to where it crashed";
      return 0;
    case replay::Ending::SizeCap:
      message = "played " + played +
                ", the same path as the recorded session up to where its replay reached "
                "the size cap";
      return 0;
    case replay::Ending::Quit: break;
  }
  // The closing quit came after the last recorded frame. It has to be repeated before the digest
  // is read, so that whatever it adds to the stream is counted.
  if (!replay_.end.quitReason.empty()) engine.Quit(replay_.end.quitReason);
  const std::uint64_t digest = events_->Digest();
  if (digest != replay_.end.digest) {
    message = "after all " + played + " the event stream's digest is " + Hex(digest) + ", the recorded session's " +
              Hex(replay_.end.digest);
    return 1;
  }
  message = "played " + played + ": the event stream is the recorded session's (digest " + Hex(digest) + ")";
  return 0;
}

}  // namespace app
