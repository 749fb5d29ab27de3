/*
 * Gathers a frame's inputs in pending_ as they arrive and passes them to the writer as one frame
 * at the engine's end-of-frame phase. Device inputs, focus changes and noted quits share that one
 * list, which keeps their order among each other. The constructor subscribes to the sources;
 * Finish unsubscribes and clears active_, after which the frame handler does nothing.
 */
#include "app/ReplayRecorder.h"

#include "app/ReplayWriter.h"
#include "host/Engine.h"
#include "host/input/InputDevices.h"
#include "host/platform/AppFocus.h"
#include "host/platform/EventStream.h"
#include "host/platform/Logger.h"

namespace app {

ReplayRecorder::ReplayRecorder(ReplayWriter& writer, host::Engine& engine, host::InputDevices& devices,
                               host::AppFocus& focus, host::EventStream& events)
    : writer_(writer), engine_(engine), devices_(devices), focus_(focus), events_(events) {
  events_.StartDigest();
  devices_.SetInputObserver([this](const host::DeviceInput& input) { pending_.push_back(input); });
  auto focusInput = [this](bool focused) {
    pending_.push_back(host::DeviceInput{.kind = host::DeviceInput::Kind::Focus, .down = focused});
  };
  focusLost_ = focus_.focusLost.Add([focusInput] { focusInput(false); });
  focusGained_ = focus_.focusGained.Add([focusInput] { focusInput(true); });
  engine_.AddPhaseHandler(host::FramePhase::EndOfFrame, [this] {
    if (active_) EndFrame();
  });
}

ReplayRecorder::~ReplayRecorder() {
  if (active_) Finish("");
}

void ReplayRecorder::NoteQuit(std::string_view reason) {
  pending_.push_back(host::DeviceInput{.kind = host::DeviceInput::Kind::Quit, .text = std::string(reason)});
}

void ReplayRecorder::EndFrame() {
  replay::Frame frame;
  frame.unscaledDelta = engine_.Time().UnscaledDeltaTime();
  frame.inputs = std::move(pending_);
  // A moved-from vector is valid but its content is unspecified, so it is cleared before the next
  // frame's inputs go in.
  pending_.clear();
  const std::uint64_t digest = events_.Digest();
  frame.digestAfter = static_cast<std::uint32_t>(digest);
  // The frame holds the low 32 bits; the writer also needs the whole digest for its end record.
  writer_.AddFrame(frame, digest);
  // The writer keeps its problem text, so the flag limits the warning to one.
  if (!writer_.Problem().empty() && !reportedProblem_) {
    reportedProblem_ = true;
    engine_.Log().Warning(writer_.Problem());
  }
}

void ReplayRecorder::Finish(std::string quitReason) {
  if (!active_) return;
  active_ = false;
  devices_.SetInputObserver({});
  focus_.focusLost.Remove(focusLost_);
  focus_.focusGained.Remove(focusGained_);
  writer_.Finish(std::move(quitReason), events_.Digest());
}

}  // namespace app
