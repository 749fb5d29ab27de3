#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/ReplayFormat.h"
#include "host/StaticEvent.h"

namespace host {
class AppFocus;
class Engine;
class EventStream;
class InputDevices;
}  // namespace host

namespace app {

class ReplayWriter;

// Records a session into a ReplayWriter: every raw input InputDevices is fed, focus changes and window
// close requests, in the order they reach the engine, and at the end of each frame its unscaled length
// and the event-stream digest. Make it after the first scene's set-up lines (it starts the stream's
// digest) and before the first frame; it must outlive the engine's frames (its end-of-frame handler
// stays registered), so keep it until the engine is gone.
class ReplayRecorder {
 public:
  ReplayRecorder(ReplayWriter& writer, host::Engine& engine, host::InputDevices& devices, host::AppFocus& focus,
                 host::EventStream& events);
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;
  ~ReplayRecorder();

  // A window close or another request from outside to quit, made inside a frame.
  void NoteQuit(std::string_view reason);
  // Ends the file; `quitReason` is the quit the run loop asked for after the last frame (or empty).
  void Finish(std::string quitReason);

 private:
  void EndFrame();

  ReplayWriter& writer_;
  host::Engine& engine_;
  host::InputDevices& devices_;
  host::AppFocus& focus_;
  host::EventStream& events_;
  std::vector<host::DeviceInput> pending_;
  host::StaticEvent<>::HandlerId focusLost_ = 0;
  host::StaticEvent<>::HandlerId focusGained_ = 0;
  bool active_ = true;
  bool reportedProblem_ = false;
};

}  // namespace app
