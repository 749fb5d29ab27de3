/*
 * Parses a text of timed lines such as "at 1.5 key tap space" and plays them into the input
 * devices. Parse checks each line completely and turns it into closures with their values already
 * converted, so a mistake is reported with its source and line before anything is played. The
 * commands are then sorted by time. Feed, called with advancing times, applies those that have
 * come due and keeps the release of each tap for its next call; next_ and pendingReleases_ carry
 * the playback from one call to the next.
 */
#include "host/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "host/GameTime.h"
#include "host/input/InputDevices.h"
#include "host/platform/FileReader.h"
#include "host/platform/TextExcerpt.h"
#include "host/platform/FloatChars.h"

namespace host {

namespace {

// Splits at any run of whitespace, which also drops the '\r' of Windows line ends. A blank line
// gives no words.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Past these a script is certainly mistyped (a view is a few thousand pixels wide).
constexpr double kMaxSeconds = 1e6;
// Used for both signs, so negative positions are accepted.
constexpr double kMaxPixels = 1e6;
constexpr double kMaxScroll = 1e4;

// The words of one line, with checked access. Positions count from 0 over the whole line: in "at 2
// key tap space", word 1 is the time, word 2 the device and word 4 the key. The source name is
// held by reference and must outlive the parser.
class LineParser {
 public:
  LineParser(const std::string& source, int line, std::vector<std::string> words)
      : source_(source), line_(line), words_(std::move(words)) {}

  // Gives messages of the form "source:12: reason". Being noreturn, it can end a function that
  // otherwise has to return a value.
  [[noreturn]] void Fail(const std::string& why) const {
    throw InputScriptError(source_ + ":" + std::to_string(line_) + ": " + why);
  }

  size_t Count() const { return words_.size(); }
  // Also catches short lines in places where a word is read before Expect has checked the count.
  const std::string& Word(size_t i) const {
    if (i >= words_.size()) Fail("the line ends too early");
    return words_[i];
  }
  // The count includes "at" and the time. Surplus words fail as well as missing ones.
  void Expect(size_t count, const char* form) const {
    if (words_.size() != count) Fail(std::string("expected '") + form + "'");
  }

  // A number from `min` to `max`.
  double Number(size_t i, double min, double max, const char* what) const {
    const std::string& text = Word(i);
    double value = 0.0;
    auto [end, error] = host::FromChars(text.data(), text.data() + text.size(), value);
    // Parsing must use up the whole word, or "12px" would pass as 12. The finite check refuses
    // words such as "inf" and "nan".
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
      Fail(Quote(text) + " is not a number");
    if (!(value >= min && value <= max))
      Fail(std::string(what) + " " + Quote(text) + " is out of range (" + Text(min) + " to " + Text(max) + ")");
    return value;
  }
  float Float(size_t i, double min, double max, const char* what) const {
    return static_cast<float>(Number(i, min, max, what));
  }
  // Takes two words, i and i + 1. The braces fix the order of evaluation, so a bad X is reported
  // before a bad Y.
  glm::vec2 Position(size_t i) const {
    return {Float(i, -kMaxPixels, kMaxPixels, "the position"), Float(i + 1, -kMaxPixels, kMaxPixels, "the position")};
  }
  glm::vec2 Axes(size_t i) const { return {Float(i, -1, 1, "the value"), Float(i + 1, -1, 1, "the value")}; }
  long long Integer(size_t i) const {
    const std::string& text = Word(i);
    long long value = 0;
    auto [end, error] = host::FromChars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) Fail(Quote(text) + " is not a whole number");
    return value;
  }

  // "down", "up" or "tap".
  int Action(size_t i) const {
    // The codes 1, 0 and 2 are what Press expects.
    const std::string& word = Word(i);
    if (word == "down") return 1;
    if (word == "up") return 0;
    if (word == "tap") return 2;
    Fail("expected down, up or tap, got " + Quote(word));
  }

  static std::string Quote(std::string_view word) { return "'" + Excerpt(word) + "'"; }
  static std::string Text(double number) {
    // A stream keeps the limits short in messages: 1e6 prints as 1e+06 and -1 as -1, where
    // std::to_string would add six decimals.
    std::ostringstream out;
    out << number;
    return out.str();
  }

 private:
  const std::string& source_;
  int line_;
  std::vector<std::string> words_;
};

// What a line does to the devices: `apply` in its frame and, for a tap, `release` in the next.
struct Effect {
  std::function<void(InputDevices&)> apply;
  // Empty for everything but a tap; Feed tests for that before queueing it.
  std::function<void(InputDevices&)> release;
};

// A press, release or tap (as LineParser::Action reads it) made with `set`.
Effect Press(std::function<void(InputDevices&, bool)> set, int action) {
  // Both closures hold their own copy of `set`, because they run long after this call has
  // returned.
  if (action == 2) return {[set](InputDevices& d) { set(d, true); }, [set](InputDevices& d) { set(d, false); }};
  bool down = action == 1;
  return {[set, down](InputDevices& d) { set(d, down); }, nullptr};
}

// "at SECONDS", the start of every line.
double LineTime(const LineParser& p) {
  if (p.Word(0) != "at") p.Fail("a line starts with 'at SECONDS'");
  // The range check below would let "-0" through, since negative zero is not less than zero.
  if (p.Word(1).starts_with('-')) p.Fail("the time must be zero or more");
  return p.Number(1, 0, kMaxSeconds, "the time");
}

Effect KeyEffect(const LineParser& p) {
  p.Expect(5, "at T key down|up|tap NAME");
  auto key = KeyFromName(p.Word(4));
  if (!key) p.Fail("unknown key " + LineParser::Quote(p.Word(4)));
  Key k = *key;
  return Press([k](InputDevices& d, bool down) { d.SetKey(k, down); }, p.Action(3));
}

// The verb is read first because it decides how many words the line must have.
Effect MouseEffect(const LineParser& p) {
  const std::string& verb = p.Word(3);
  if (verb == "move") {
    p.Expect(6, "at T mouse move X Y");
    glm::vec2 to = p.Position(4);
    return {[to](InputDevices& d) { d.MoveMouseTo(to); }, nullptr};
  }
  if (verb == "scroll") {
    p.Expect(6, "at T mouse scroll DX DY");
    glm::vec2 by(p.Float(4, -kMaxScroll, kMaxScroll, "the scroll"), p.Float(5, -kMaxScroll, kMaxScroll, "the scroll"));
    return {[by](InputDevices& d) { d.AddScroll(by); }, nullptr};
  }
  // Every other verb lands here, and Action refuses the unknown ones. The button name is checked
  // before that, so a line with both wrong reports the button.
  p.Expect(5, "at T mouse down|up|tap BUTTON");
  auto button = MouseButtonFromName(p.Word(4));
  if (!button) p.Fail("unknown mouse button " + LineParser::Quote(p.Word(4)) + " (left, right, middle, forward, back)");
  MouseButton b = *button;
  return Press([b](InputDevices& d, bool down) { d.SetMouseButton(b, down); }, p.Action(3));
}

// The id comes before the verb and tells simultaneous touches apart. Down and move need a
// position, so seven words; up and cancel end after the verb with five.
Effect TouchEffect(const LineParser& p) {
  long long id = p.Integer(3);
  const std::string& verb = p.Word(4);
  if (verb == "down" || verb == "move") {
    p.Expect(7, "at T touch ID down|move X Y");
    glm::vec2 at = p.Position(5);
    if (verb == "down") return {[id, at](InputDevices& d) { d.TouchDown(id, at); }, nullptr};
    return {[id, at](InputDevices& d) { d.TouchMove(id, at); }, nullptr};
  }
  if (verb == "up" || verb == "cancel") {
    p.Expect(5, "at T touch ID up|cancel");
    if (verb == "up") return {[id](InputDevices& d) { d.TouchUp(id); }, nullptr};
    return {[id](InputDevices& d) { d.TouchCancel(id); }, nullptr};
  }
  p.Fail("expected touch ID down, move, up or cancel, got " + LineParser::Quote(verb));
}

// "axis" takes a value; any other word here is read as a button action.
Effect GamepadEffect(const LineParser& p) {
  if (p.Word(3) == "axis") {
    p.Expect(6, "at T gamepad axis AXIS VALUE");
    auto axis = GamepadAxisFromName(p.Word(4));
    if (!axis) p.Fail("unknown gamepad axis " + LineParser::Quote(p.Word(4)));
    GamepadAxis a = *axis;
    float value = p.Float(5, -1, 1, "the axis value");
    return {[a, value](InputDevices& d) { d.SetGamepadAxis(a, value); }, nullptr};
  }
  p.Expect(5, "at T gamepad down|up|tap BUTTON");
  auto button = GamepadButtonFromName(p.Word(4));
  if (!button) p.Fail("unknown gamepad button " + LineParser::Quote(p.Word(4)));
  GamepadButton b = *button;
  return Press([b](InputDevices& d, bool down) { d.SetGamepadButton(b, down); }, p.Action(3));
}

// Stick and hat share one form, a pair of values from -1 to 1 each.
Effect JoystickEffect(const LineParser& p) {
  const std::string& verb = p.Word(3);
  if (verb == "stick" || verb == "hat") {
    p.Expect(6, "at T joystick stick|hat X Y");
    glm::vec2 value = p.Axes(4);
    if (verb == "stick") return {[value](InputDevices& d) { d.SetJoystickStick(value); }, nullptr};
    return {[value](InputDevices& d) { d.SetJoystickHat(value); }, nullptr};
  }
  p.Expect(5, "at T joystick down|up|tap trigger");
  // The word carries no choice, but it is required so that the line has the same shape as the
  // other button lines.
  if (p.Word(4) != "trigger") p.Fail("the joystick's button is 'trigger'");
  return Press([](InputDevices& d, bool down) { d.SetJoystickTrigger(down); }, p.Action(3));
}

// What the rest of the line, from its device, does.
Effect DeviceEffect(const LineParser& p) {
  // A new device needs a branch here and its name in the message at the end.
  const std::string& device = p.Word(2);
  if (device == "key") return KeyEffect(p);
  if (device == "mouse") return MouseEffect(p);
  if (device == "touch") return TouchEffect(p);
  if (device == "gamepad") return GamepadEffect(p);
  if (device == "joystick") return JoystickEffect(p);
  p.Fail("unknown device " + LineParser::Quote(device) + " (key, mouse, touch, gamepad, joystick)");
}

}  // namespace

InputScript InputScript::LoadFile(const std::filesystem::path& path) {
  std::string text, problem;
  if (!FileReader::Read(path, text, problem)) throw InputScriptError(path.string() + ": " + problem);
  return Parse(text, path.string());
}

InputScript InputScript::Parse(std::string_view text, std::string source) {
  InputScript script;
  script.source_ = std::move(source);
  int lineNumber = 0;
  size_t start = 0;
  // The comparison includes the end of the text so that a last line without '\n' is read. For
  // "a\nb", start goes 0, 2, 4 and the loop stops. A final '\n' or an empty text only adds one
  // blank line, which is skipped.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = end == std::string_view::npos ? text.size() + 1 : end + 1;
    // Counted before blank lines are skipped, so the numbers agree with a text editor.
    ++lineNumber;
    // A '#' starts a comment anywhere in the line, including after a command; there is no way to
    // quote it.
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string> words = Words(line);
    if (words.empty()) continue;

    LineParser p(script.source_, lineNumber, std::move(words));
    Command command;
    command.line = lineNumber;
    command.time = LineTime(p);
    Effect effect = DeviceEffect(p);
    command.apply = std::move(effect.apply);
    command.release = std::move(effect.release);
    script.commands_.push_back(std::move(command));
  }
  // Lines may be written in any order. The sort is stable, so lines with equal times keep their
  // written order, for example a mouse move followed by a press at the new position.
  std::stable_sort(script.commands_.begin(), script.commands_.end(),
                   [](const Command& a, const Command& b) { return a.time < b.time; });
  return script;
}

void InputScript::Feed(double now, InputDevices& devices) {
  // Releases from the previous call come first, so a tap stays down from one Feed to the next, and
  // a new tap of the same key is released before it is pressed again. They move to a local list so
  // that taps queued below wait for the next call.
  auto releases = std::move(pendingReleases_);
  pendingReleases_.clear();
  for (auto& release : releases) release(devices);
  // Summed frame times can fall just short of the written time: ten steps of 0.1 give slightly
  // less than 1 in double. After a long frame, every command that has come due is applied in this
  // one call.
  while (next_ < commands_.size() && commands_[next_].time <= now + kTimeEpsilon) {
    // The position advances before the command runs, so a command that throws is not repeated by
    // the next call.
    Command& command = commands_[next_++];
    command.apply(devices);
    if (command.release) pendingReleases_.push_back(command.release);
  }
}

}  // namespace host
