/*
 * Turns the argument words into one Options value, or throws std::invalid_argument with a message
 * for the user. A loop wraps each word in an Argument and offers it to three readers in turn; the
 * one that knows the flag checks and stores its value, and may move the loop's index over a value
 * word. GivenFlags notes facts needed for later checks. After the last word the content folders
 * are reconciled, replay options completed and combinations checked, in that order. The help text
 * lives here too.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "host/platform/TextExcerpt.h"
#include "host/platform/FloatChars.h"

namespace app {

namespace {

// Accepts the text only when all of it is a number: for "12x" the parse stops at the x, before the
// end, and the flag is refused by name.
template <class T>
T ParseNumber(const std::string& flag, const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, error] = host::FromChars(text.data(), end, value);
  if (error != std::errc() || ptr != end)
    throw std::invalid_argument(flag + " needs a number, got '" + host::Excerpt(text) + "'");
  return value;
}

// One argument being read: its flag, and its value after '=' or as the next word.
class Argument {
 public:
  // Keeps references to the list and to the caller's index, so it must not outlive the loop turn
  // that made it.
  Argument(const std::vector<std::string>& arguments, size_t& index) : arguments_(arguments), index_(index) {
    flag = arguments[index];
    // Splits at the first '=' only: "--events=a=b" has the flag --events and the value "a=b".
    // Words with a single dash are not split, so "-h=1" stays whole and matches no option.
    if (size_t equals = flag.find('='); flag.rfind("--", 0) == 0 && equals != std::string::npos) {
      inlineValue_ = flag.substr(equals + 1);
      flag = flag.substr(0, equals);
    }
  }
  // Call it at most once per argument: without an inline value each call moves the loop's index
  // on, and a second one would swallow the next option.
  std::string Value() {
    if (inlineValue_) return *inlineValue_;
    if (index_ + 1 >= arguments_.size()) throw std::invalid_argument(flag + " needs a value");
    // The next word is taken even when it starts with a dash, which is what lets "--events -" mean
    // standard output.
    return arguments_[++index_];
  }
  void NoValue() const {
    // Refuses "--headless=1" instead of ignoring the value. A separate word after the flag is not
    // looked at here; the loop reads it as the next option.
    if (inlineValue_) throw std::invalid_argument(flag + " takes no value");
  }
  // A value follows that is not another option.
  bool HasOptionalValue() const {
    // In "--check-content --verbose" the second word stays an option. A folder whose name starts
    // with a dash has to be joined with '=' instead.
    return inlineValue_ || (index_ + 1 < arguments_.size() && arguments_[index_ + 1].rfind("-", 0) != 0);
  }
  // Reads through the live index, so it gives the option's own word only while Value has not moved
  // on.
  const std::string& Original() const { return arguments_[index_]; }

  std::string flag;

 private:
  const std::vector<std::string>& arguments_;
  // The parse loop's own counter; moving it is how a value word is kept from being read as an
  // option.
  size_t& index_;
  // No value at all differs from an empty one: "--scene=" holds an empty string here, "--scene"
  // holds nothing.
  std::optional<std::string> inlineValue_;
};

// What the checks after reading need to know besides the options.
struct GivenFlags {
  // Noted while reading, because --autoplay may still follow later on the command line.
  bool autoplaySpeed = false;
  // Tells an explicit "--screenshot-at 0" from the default, which is also 0.
  bool screenshotAt = false;
  // Held apart from Options::contentDir until all words are read, so that --content may stand
  // before or after it.
  std::optional<std::string> checkedDir;
};

// The options of every run; false when `argument` is not one of them.
bool ReadRunOption(Argument& argument, Options& options, GivenFlags& given) {
  // A reference into the argument; Value changes the index but not the flag, so it stays good for
  // the messages below.
  const std::string& flag = argument.flag;
  if (flag == "--help" || flag == "-h") {
    argument.NoValue();
    options.help = true;
  } else if (flag == "--version") {
    argument.NoValue();
    options.version = true;
  } else if (flag == "--headless") {
    argument.NoValue();
    options.headless = true;
  } else if (flag == "--scene") {
    options.scene = argument.Value();
  } else if (flag == "--seconds") {
    double seconds = ParseNumber<double>(flag, argument.Value());
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // too.
    if (!(seconds >= 0)) throw std::invalid_argument("--seconds must be zero or more");
    options.seconds = seconds;
  } else if (flag == "--frames") {
    long long frames = ParseNumber<long long>(flag, argument.Value());
    if (frames < 0) throw std::invalid_argument("--frames must be zero or more");
    options.frames = frames;
  } else if (flag == "--seed") {
    const std::string seed = argument.Value();
    // Tested before parsing, so "-5" is told about the range and not that a number is missing.
    if (seed.starts_with('-'))
      throw std::invalid_argument("--seed must be zero or more, got '" + host::Excerpt(seed) + "'");
    options.seed = ParseNumber<unsigned>(flag, seed);
  } else if (flag == "--data-dir") {
    options.dataDir = argument.Value();
  } else if (flag == "--content") {
    options.contentDir = argument.Value();
  } else if (flag == "--check-content") {
    options.checkContent = true;
    // The folder is optional; without one the check uses the folder the game would use.
    if (argument.HasOptionalValue()) given.checkedDir = argument.Value();
  } else if (flag == "--events") {
    options.events = argument.Value();
  } else if (flag == "--script") {
    options.script = argument.Value();
  } else if (flag == "--step") {
    double step = ParseNumber<double>(flag, argument.Value());
    // The upper bound is allowed and the lower is not: 1 passes, 0 does not, and NaN fails both
    // comparisons.
    if (!(step > 0 && step <= 1)) throw std::invalid_argument("--step must be more than 0 and at most 1 second");
    options.step = step;
    // Records that a step was asked for, even if it equals the default.
    options.stepGiven = true;
  } else if (flag == "--touch") {
    argument.NoValue();
    options.touch = true;
  } else if (flag == "--verbose") {
    argument.NoValue();
    options.verbose = true;
  } else if (flag == "--language") {
    const std::string code = argument.Value();
    // The codes are matched exactly, so "EN" is refused.
    if (code != "zh" && code != "en")
      throw std::invalid_argument("--language must be zh or en, got '" + host::Excerpt(code) + "'");
    options.language = code;
  } else {
    return false;
  }
  return true;
}

// The options of window runs; false when `argument` is not one of them.
bool ReadWindowOption(Argument& argument, Options& options, GivenFlags& given) {
  const std::string& flag = argument.flag;
  if (flag == "--fullscreen") {
    argument.NoValue();
    options.fullscreen = true;
  } else if (flag == "--windowed") {
    argument.NoValue();
    options.fullscreen = false;
    // Kept besides fullscreen, because a replay opens a window only on request. A later
    // --fullscreen wins over the mode but leaves this set.
    options.windowedGiven = true;
  } else if (flag == "--width" || flag == "--height") {
    int size = ParseNumber<int>(flag, argument.Value());
    // Both ends are allowed: 64 and 16384 pass, 63 and 16385 throw.
    if (size < 64 || size > 16384) throw std::invalid_argument(flag + " must be from 64 to 16384 pixels");
    (flag == "--width" ? options.width : options.height) = size;
  } else if (flag == "--no-vsync") {
    argument.NoValue();
    options.vsync = false;
  } else if (flag == "--hrtf" || flag == "--no-hrtf") {
    argument.NoValue();
    // One branch serves both spellings: the comparison gives true for --hrtf and false for
    // --no-hrtf.
    options.hrtf = flag == "--hrtf";
  } else if (flag == "--max-fps") {
    double fps = ParseNumber<double>(flag, argument.Value());
    // The negated range test also turns away NaN, as for --seconds.
    if (!(fps >= 1 && fps <= 10000)) throw std::invalid_argument("--max-fps must be from 1 to 10000");
    options.maxFps = fps;
  } else if (flag == "--screenshot") {
    options.screenshot = argument.Value();
    // Catches "--screenshot=" and an empty quoted word, which count as given but name no file.
    if (options.screenshot->empty()) throw std::invalid_argument("--screenshot needs a file name");
  } else if (flag == "--screenshot-at") {
    double at = ParseNumber<double>(flag, argument.Value());
    if (!(at >= 0)) throw std::invalid_argument("--screenshot-at must be zero or more seconds");
    options.screenshotAt = at;
    given.screenshotAt = true;
  } else if (flag == "--quality") {
    const std::string name = argument.Value();
    options.quality = host::ParseRenderQuality(name);
    // An unknown name comes back as no quality, which would otherwise look the same as the option
    // not being given.
    if (!options.quality) throw std::invalid_argument("--quality must be low, medium or high, got '" + name + "'");
  } else {
    return false;
  }
  return true;
}

// The options of replays and of the bot; false when `argument` is not one of them.
bool ReadReplayOrBotOption(Argument& argument, Options& options, GivenFlags& given) {
  const std::string& flag = argument.flag;
  if (flag == "--record") {
    options.record = argument.Value();
    if (options.record->empty()) throw std::invalid_argument("--record needs a file name");
  } else if (flag == "--replay") {
    options.replay = argument.Value();
    if (options.replay->empty()) throw std::invalid_argument("--replay needs a file name");
  } else if (flag == "--autoplay") {
    const std::string ending = argument.Value();
    // Only these two words are accepted; they become the numbers 1 and 2, and a bare "1" is
    // refused.
    if (ending == "ending1") {
      options.autoplay = 1;
    } else if (ending == "ending2") {
      options.autoplay = 2;
    } else {
      throw std::invalid_argument("--autoplay needs ending1 or ending2, got '" + ending + "'");
    }
  } else if (flag == "--autoplay-stop-day") {
    const int day = ParseNumber<int>(flag, argument.Value());
    // Day 1 is refused along with anything past 9.
    if (day < 2 || day > 9) throw std::invalid_argument("--autoplay-stop-day must be a day from 2 to 9");
    options.autoplayStopDay = day;
  } else if (flag == "--autoplay-speed") {
    double speed = ParseNumber<double>(flag, argument.Value());
    if (!(speed >= 1 && speed <= 100)) throw std::invalid_argument("--autoplay-speed must be from 1 to 100");
    options.autoplaySpeed = speed;
    given.autoplaySpeed = true;
  } else {
    return false;
  }
  return true;
}

// A replay holds what these set; the playback is the recorded session, nothing else. Without
// --windowed or --screenshot it plays headless.
void FinishReplayOptions(Options& options, const GivenFlags& given) {
  // Pairs whether an option was given with its name for the message. The first set entry in this
  // order is the one reported, so --seed with --scene complains about --scene.
  const std::vector<std::pair<bool, const char*>> replayed = {{options.scene.has_value(), "--scene"},
                                                              {options.seed.has_value(), "--seed"},
                                                              {options.script.has_value(), "--script"},
                                                              {options.autoplay.has_value(), "--autoplay"},
                                                              {options.touch, "--touch"},
                                                              {options.record.has_value(), "--record"},
                                                              {options.seconds.has_value(), "--seconds"},
                                                              {options.frames.has_value(), "--frames"},
                                                              {options.dataDir.has_value(), "--data-dir"},
                                                              {options.checkContent, "--check-content"}};
  for (const auto& [set, name] : replayed)
    if (set)
      throw std::invalid_argument(std::string(name) + " does not go with --replay: the replay holds the session");
  // Has to come before headless is overwritten at the end of this function; after that the user's
  // own --headless can no longer be seen.
  if (options.headless && (options.windowedGiven || options.screenshot))
    throw std::invalid_argument("--replay --headless plays without a window: drop --windowed and --screenshot");
  if (given.screenshotAt && !options.screenshot) {
    // The picture goes beside the replay, named after the moment.
    std::string base = *options.replay;
    // Seven is the length of ".replay"; a file with another ending keeps its whole name.
    if (base.ends_with(".replay")) base.resize(base.size() - 7);
    char at[32];
    // %g drops trailing zeros: for runs/a.replay a time of 2.5 gives runs/a-at-2.5s.png, and 3.0
    // gives runs/a-at-3s.png.
    std::snprintf(at, sizeof at, "%g", options.screenshotAt);
    options.screenshot = base + "-at-" + at + "s.png";
  }
  // Comes after the picture's name is filled in, so --screenshot-at alone is enough to make the
  // playback open a window.
  options.headless = !options.windowedGiven && !options.screenshot;
}

// Options that do not go together.
void CheckCombinations(const Options& options, const GivenFlags& given) {
  // The tests run in turn and the first that fails is the only one reported.
  if (options.record && options.autoplay)
    throw std::invalid_argument("--record does not go with --autoplay: a bot's run repeats from its ending and --seed");
  // A replay has its picture's name filled in by now, so this stops only ordinary runs.
  if (given.screenshotAt && !options.screenshot) throw std::invalid_argument("--screenshot-at needs --screenshot FILE");
  if (options.screenshot && options.headless)
    throw std::invalid_argument("--screenshot needs a window (drop --headless)");
  if (given.autoplaySpeed && !options.autoplay)
    throw std::invalid_argument("--autoplay-speed needs --autoplay ending1|ending2");
  // Comes after the test for --autoplay, so a headless run without a bot is told about the missing
  // bot first.
  if (given.autoplaySpeed && options.headless)
    throw std::invalid_argument("--autoplay-speed is for window runs (a headless run plays as fast as it can)");
  if (options.autoplayStopDay && !options.autoplay)
    throw std::invalid_argument("--autoplay-stop-day needs --autoplay ending1|ending2");
  // A stop day lifts the ban, since the script can take over once the bot has let go.
  if (options.autoplay && options.script && !options.autoplayStopDay)
    throw std::invalid_argument("--autoplay and --script both drive the input: use one");
  if (options.autoplay && options.scene)
    throw std::invalid_argument("--autoplay starts at the main menu: drop --scene");
}

}  // namespace

// Reads all words before any option takes effect: --help is merely recorded, so "--help --bogus"
// still throws for the second word.
Options ParseCommandLine(const std::vector<std::string>& arguments) {
  Options options;
  options.arguments = arguments;
  GivenFlags given;
  for (size_t i = 0; i < arguments.size(); ++i) {
    // Gets the loop counter by reference; after "--seed 7" it already stands on the 7, and ++i
    // goes on to the word behind it.
    Argument argument(arguments, i);
    // The order of the readers does not matter, as no flag appears in two of them. One that
    // returns false has consumed nothing, so the next sees the argument unchanged.
    if (!ReadRunOption(argument, options, given) && !ReadWindowOption(argument, options, given) &&
        !ReadReplayOrBotOption(argument, options, given))
      throw std::invalid_argument("unknown option '" + host::Excerpt(argument.Original()) + "' (see --help)");
  }
  if (given.checkedDir) {
    // Naming the same folder twice is fine, but the texts are compared as typed: "data" and
    // "data/" count as different.
    if (options.contentDir && *options.contentDir != *given.checkedDir)
      throw std::invalid_argument("--check-content DIR and --content name different folders");
    options.contentDir = given.checkedDir;
  }
  // Must run before the combination checks, because it sets the screenshot name and the headless
  // flag that they test.
  if (options.replay) FinishReplayOptions(options, given);
  CheckCombinations(options, given);
  return options;
}

std::string HelpText() {
  // A raw string, printed with its line breaks and spacing as they stand; a closing parenthesis
  // directly followed by a double quote would end it early. The ranges and names repeat the checks
  // in the readers above, so change both together.
  return R"(Usage: pigfarm [options]

Pig Farm: a short first-person horror game. Without options it plays in a window.

Options:
  --help              show this text and exit
  --version           show the version and exit
  --headless          run without a window or sound device, with a fixed frame time, as fast as possible
  --scene NAME|PATH   start in the scene NAME (content/scenes/NAME.json) or the scene file PATH
                      (default: the first scene of content/scenes/build.json)
  --seconds S         stop after S seconds of game time (counted unscaled, so a paused game still ends)
  --frames N          stop after N frames
  --seed N            seed of every random draw (default: a fixed seed, so runs repeat)
  --data-dir DIR      keep settings, screenshots and the log in DIR (default: $XDG_CONFIG_HOME/pigfarm
                      or ~/.config/pigfarm for settings)
  --content DIR       read scenes, prefabs and resources from DIR (default: $PIGFARM_CONTENT, else
                      ../share/pigfarm beside the program, else the build tree's content)
  --check-content [DIR]  check the content folder (DIR, or the one the game would use): load every
                      scene and prefab, resolve references, callbacks and resources, check the
                      translations; print each problem with its file and place; exit 1 on any
  --events FILE|-     write observable events as JSON lines to FILE, or to standard output with -
  --script FILE       feed timed input from FILE at unscaled game times, e.g. "at 2.5 key down e"
                      (format: docs/input.md)
  --step S            frame time of headless and screenshot runs in seconds (default 1/60); given to a
                      window run, each frame steps the game S seconds whatever time it took to draw,
                      so that where input takes the player repeats (for tests; the game then runs
                      as fast as the machine draws)
  --touch             start with touch as the active input: the on-screen controls show until a key,
                      the mouse or a gamepad is used (a touch brings them back)
  --language zh|en    show the texts in Chinese (zh, as shipped) or English (en) for this run
                      (default: the setting "Language", else zh; en when no font has Chinese glyphs)
  --verbose           the terminal shows every log line; without it only warnings and errors (the
                      event stream always has every line)

Window options:
  --fullscreen        play fullscreen (desktop size)
  --windowed          play in a window
  --width N           window width in pixels
  --height N          window height in pixels
  --no-vsync          do not wait for the display's refresh
  --max-fps N         draw at most N frames a second
                      (each of these for this run; default: as the options screen saved it, else
                      windowed 1280 x 720 with vsync, capped at the refresh with vsync, else 300)
  --hrtf, --no-hrtf   head-related sound for headphones on or off (default: the setting "Hrtf", off)
  --screenshot FILE   write a PNG of the frame at --screenshot-at and quit; the run then steps the
                      fixed --step so the picture repeats
  --screenshot-at S   game time of that screenshot in seconds (default 0: the first frame)
  --quality LEVEL     low (no shadows, no post-processing), medium (sun and moon shadows, tone
                      mapping, vignette, grain) or high (also the lantern's and the fires' shadows),
                      for this run; default: the saved setting Quality, else high on a graphics card
                      and low on a software renderer

Replays (docs/replays.md):
  --record FILE       write this run's replay to FILE (window or headless): the settings, seed and
                      window size it started with, then each frame's length and the raw input of the
                      keyboard, mouse, touches, gamepad, focus and window size. Window sessions keep
                      one anyway: the last three are in $XDG_STATE_HOME/pigfarm/replays (or
                      ~/.local/state/pigfarm/replays, or DIR/replays with --data-dir DIR)
  --replay FILE       play FILE back headless, as fast as it goes, and check that the game takes the
                      recorded path (the event stream is the recorded one, byte for byte); exit 0
                      when it does, 1 with the first frame that differs; progress on standard error.
                      With --windowed it plays in a window at the recorded pace; with --screenshot-at S
                      it writes the picture at S seconds of game time (to --screenshot FILE, else beside
                      the replay) and quits. --events FILE writes the playback's stream

The bot (docs/autoplay.md):
  --autoplay ending1|ending2
                      a bot plays the whole game through the keyboard and mouse: Start, nine days, the
                      ending asked for, then Quit; progress on standard error and as events; exit code
                      0 when it got there, 3 when it gave up (it says why), 4 when the run stopped first.
                      Settings go to a throw-away folder unless --data-dir is given
  --autoplay-stop-day N
                      the bot lets go of the controls once day N (2 to 9) has begun; the game runs
                      on untouched (the run then ends with --seconds, exit code 4); a --script may
                      then take over (give it times after the bot has let go)
  --autoplay-speed N  in a window, let the bot play N times faster than real time (1 to 100)

In a window: F3 shows frame times and counts, F11 toggles fullscreen (and saves it), F12 saves a screenshot into
$XDG_DATA_HOME/pigfarm/screenshots (or ~/.local/share/pigfarm/screenshots, or DIR/screenshots with
--data-dir DIR). Each run's log is kept in $XDG_STATE_HOME/pigfarm/last-run.log (or
~/.local/state/pigfarm/last-run.log, or DIR/last-run.log). If the game crashes it writes a short report
there (crash-STAMP.txt) and says so; nothing is sent anywhere.

Without --seconds or --frames a run lasts until the game quits (Ctrl-C also ends it cleanly).
Example: pigfarm --headless --scene Sandbox --seconds 5 --events -
)";
}

}  // namespace app
