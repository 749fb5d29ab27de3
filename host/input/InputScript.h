#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class InputDevices;

// A script line that cannot be used; the message names the file and the line.
class InputScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Timed input for headless runs: each line presses, moves or releases a device at a moment of
// unscaled game time, so that whole-game runs press the same keys a player presses.
//
//   # comment
//   at 2.5 key down e              key down|up|tap NAME   (names as in "<Keyboard>/NAME")
//   at 3.0 mouse move 400 300      mouse move X Y | mouse down|up|tap BUTTON | mouse scroll DX DY
//   at 3.0 touch 1 down 400 300    touch ID down X Y | touch ID move X Y | touch ID up | touch ID cancel
//   at 4.0 gamepad tap buttonSouth gamepad down|up|tap BUTTON | gamepad axis AXIS VALUE
//   at 4.0 joystick stick 0 1      joystick stick X Y | joystick down|up trigger | joystick hat X Y
//
// Positions are view pixels from the bottom-left corner (y up). "tap" presses in one frame and releases in the next.
// Lines run in order of time (lines with the same time in file order), in the first frame whose
// unscaled time has reached their time.
class InputScript {
 public:
  // Parses script text; `source` names it in messages. Throws InputScriptError.
  static InputScript Parse(std::string_view text, std::string source);
  // Reads and parses a file. Throws InputScriptError (also when the file cannot be read).
  static InputScript LoadFile(const std::filesystem::path& path);

  // Applies every line due at unscaled time `now` (and the releases of last frame's taps).
  void Feed(double now, InputDevices& devices);
  // Lines not yet applied.
  size_t Remaining() const { return commands_.size() - next_; }
  const std::string& Source() const { return source_; }

 private:
  struct Command {
    double time = 0.0;
    int line = 0;
    std::function<void(InputDevices&)> apply;
    std::function<void(InputDevices&)> release;  // a tap's release, one frame later
  };

  std::string source_;
  std::vector<Command> commands_;
  size_t next_ = 0;
  std::vector<std::function<void(InputDevices&)>> pendingReleases_;
};

}  // namespace host
