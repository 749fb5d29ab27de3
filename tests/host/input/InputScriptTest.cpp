/*
 * Checks InputScript, which parses timed text commands and plays them into InputDevices. Parse or
 * LoadFile builds the script, and Feed is then called once per frame with the current time,
 * between BeginFrame and EndFrame, so the commands become part of that frame. Malformed or
 * out-of-range input is refused while parsing, with an InputScriptError that gives the file and
 * line.
 */
#include <gtest/gtest.h>

#include "host/input/InputDevices.h"
#include "host/input/InputScript.h"

namespace {

using host::InputDevices;
using host::InputScript;

TEST(InputScript, LinesApplyInTheFirstFrameThatReachesTheirTime) {
  // The 0.02 line stands after the 0.1 line on purpose: commands apply by their time, not by their
  // place in the text.
  InputScript script = InputScript::Parse(
      "# walk forward, then tap interact\n"
      "at 0.05 key down w\n"
      "at 0.1 key tap e   # pressed one frame\n"
      "at 0.02 mouse move 400 300\n"
      "at 0.1 touch 1 down 10 20\n"
      "at 0.2 touch 1 move 30 20\n"
      "at 0.2 gamepad axis leftStickX -0.5\n"
      "at 0.3 touch 1 up\n"
      "at 0.3 key up w\n",
      "walk.txt");
  InputDevices devices;
  std::vector<std::string> seen;
  for (int frame = 1; frame <= 24; ++frame) {
    // Computed from the frame number instead of summed up, so no rounding error gathers. 3 / 60.0
    // is the same double as the 0.05 in the script, which is why W goes down in frame 3 and not in
    // frame 4.
    double now = frame / 60.0;
    devices.BeginFrame(now);
    script.Feed(now, devices);
    devices.EndFrame();
    if (devices.KeyState(host::Key::W).wentDown) seen.push_back("w down @" + std::to_string(frame));
    if (devices.KeyState(host::Key::E).wentDown) seen.push_back("e down @" + std::to_string(frame));
    if (devices.KeyState(host::Key::E).wentUp) seen.push_back("e up @" + std::to_string(frame));
    if (devices.KeyState(host::Key::W).wentUp) seen.push_back("w up @" + std::to_string(frame));
    // Frame 1 is at 0.0167 s and frame 2 at 0.0333 s, so frame 2 is the first to reach 0.02.
    if (frame == 2) {
      EXPECT_EQ(devices.MousePosition(), glm::vec2(400, 300));
    }
    if (frame == 12) {
      ASSERT_EQ(devices.Touches().size(), 1u);
      // The touch went from (10, 20) to (30, 20) in this frame.
      EXPECT_EQ(devices.Touches()[0].delta, glm::vec2(20, 0));
      EXPECT_FLOAT_EQ(devices.GamepadAxisValue(host::GamepadAxis::LeftStickX), -0.5f);
    }
    if (frame == 18) {
      EXPECT_EQ(devices.Touches()[0].phase, host::TouchPhase::Ended);
    }
  }
  // The single tap line makes two edges: down in frame 6 and up by itself one frame later.
  EXPECT_EQ(seen, (std::vector<std::string>{"w down @3", "e down @6", "e up @7", "w up @18"}));
  EXPECT_EQ(script.Remaining(), 0u);
}

TEST(InputScript, ErrorsNameTheFileAndTheLine) {
  // Blank lines count towards the line number, as the second case shows. 1e300 fits a double and
  // fails the range check, while 1e999 does not fit and is no number at all.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"at 1 key down e\nat 2 key down hyper\n", "demo.txt:2: unknown key 'hyper'"},
      {"\n\nkey down e\n", "demo.txt:3: a line starts with 'at SECONDS'"},
      {"at soon key down e\n", "demo.txt:1: 'soon' is not a number"},
      {"at -1 key down e\n", "demo.txt:1: the time must be zero or more"},
      {"at 1 key press e\n", "demo.txt:1: expected down, up or tap, got 'press'"},
      {"at 1 mouse move 4\n", "demo.txt:1: expected 'at T mouse move X Y'"},
      {"at 1 touch one down 1 2\n", "demo.txt:1: 'one' is not a whole number"},
      {"at 1 gamepad down buttonZ\n", "demo.txt:1: unknown gamepad button 'buttonZ'"},
      {"at 1 keyboard down e\n", "demo.txt:1: unknown device 'keyboard' (key, mouse, touch, gamepad, joystick)"},
      // Values beyond the float range, or absurd, are refused rather than converted.
      {"at 1 gamepad axis leftStickX 1e30\n", "demo.txt:1: the axis value '1e30' is out of range (-1 to 1)"},
      {"at 1 joystick stick 0 -1.5\n", "demo.txt:1: the value '-1.5' is out of range (-1 to 1)"},
      {"at 1 mouse move 1e39 0\n", "demo.txt:1: the position '1e39' is out of range (-1e+06 to 1e+06)"},
      {"at 1 touch 1 down 5 -3e7\n", "demo.txt:1: the position '-3e7' is out of range (-1e+06 to 1e+06)"},
      {"at 1 mouse scroll 0 1e5\n", "demo.txt:1: the scroll '1e5' is out of range (-10000 to 10000)"},
      {"at 1e300 key down e\n", "demo.txt:1: the time '1e300' is out of range (0 to 1e+06)"},
      {"at 1e999 key down e\n", "demo.txt:1: '1e999' is not a number"},
  };
  for (const auto& [text, message] : cases) {
    try {
      InputScript::Parse(text, "demo.txt");
      ADD_FAILURE() << "accepted: " << text;
    } catch (const host::InputScriptError& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
  }
  // A missing file raises the same error type as a bad line, so callers need one handler.
  EXPECT_THROW(InputScript::LoadFile("/nonexistent/input.txt"), host::InputScriptError);
  // A long word is quoted as a short excerpt.
  try {
    InputScript::Parse("at 1 key down " + std::string(100000, 'k') + "\n", "demo.txt");
    ADD_FAILURE() << "accepted";
  } catch (const host::InputScriptError& error) {
    EXPECT_LT(std::string(error.what()).size(), 120u) << error.what();
  }
}

TEST(InputScript, AScriptThatIsNotARegularFileIsRefusedWithoutWaiting) {
  try {
    // This device never reaches an end, so reading it to the end would hang. The file type has to
    // be checked before the content is read.
    InputScript::LoadFile("/dev/zero");
    ADD_FAILURE() << "accepted";
  } catch (const host::InputScriptError& error) {
    EXPECT_EQ(std::string(error.what()), "/dev/zero: is not a regular file (a character device)");
  }
}

}  // namespace
