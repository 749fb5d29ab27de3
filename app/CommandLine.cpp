#include "app/CommandLine.h"

#include <charconv>
#include <stdexcept>

namespace app {

namespace {

template <class T>
T ParseNumber(const std::string& flag, const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || ptr != end) throw std::invalid_argument(flag + " needs a number, got '" + text + "'");
  return value;
}

}  // namespace

Options ParseCommandLine(const std::vector<std::string>& arguments) {
  Options options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    std::string flag = arguments[i];
    std::optional<std::string> inlineValue;
    if (size_t equals = flag.find('='); flag.rfind("--", 0) == 0 && equals != std::string::npos) {
      inlineValue = flag.substr(equals + 1);
      flag = flag.substr(0, equals);
    }
    auto value = [&]() -> std::string {
      if (inlineValue) return *inlineValue;
      if (i + 1 >= arguments.size()) throw std::invalid_argument(flag + " needs a value");
      return arguments[++i];
    };
    auto noValue = [&] {
      if (inlineValue) throw std::invalid_argument(flag + " takes no value");
    };
    if (flag == "--help" || flag == "-h") {
      noValue();
      options.help = true;
    } else if (flag == "--version") {
      noValue();
      options.version = true;
    } else if (flag == "--headless") {
      noValue();
      options.headless = true;
    } else if (flag == "--scene") {
      options.scene = value();
    } else if (flag == "--seconds") {
      double seconds = ParseNumber<double>(flag, value());
      if (!(seconds >= 0)) throw std::invalid_argument("--seconds must be zero or more");
      options.seconds = seconds;
    } else if (flag == "--frames") {
      long long frames = ParseNumber<long long>(flag, value());
      if (frames < 0) throw std::invalid_argument("--frames must be zero or more");
      options.frames = frames;
    } else if (flag == "--seed") {
      options.seed = ParseNumber<unsigned>(flag, value());
    } else if (flag == "--data-dir") {
      options.dataDir = value();
    } else if (flag == "--content") {
      options.contentDir = value();
    } else if (flag == "--events") {
      options.events = value();
    } else if (flag == "--script") {
      options.script = value();
    } else if (flag == "--step") {
      double step = ParseNumber<double>(flag, value());
      if (!(step > 0 && step <= 1)) throw std::invalid_argument("--step must be more than 0 and at most 1 second");
      options.step = step;
    } else {
      throw std::invalid_argument("unknown option '" + arguments[i] + "' (see --help)");
    }
  }
  return options;
}

std::string HelpText() {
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
  --data-dir DIR      keep settings in DIR (default: $XDG_CONFIG_HOME/pigfarm or ~/.config/pigfarm)
  --content DIR       read scenes, prefabs and resources from DIR (default: the content folder of the build)
  --events FILE|-     write observable events as JSON lines to FILE, or to standard output with -
  --script FILE       feed timed input from FILE in a headless run, e.g. "at 2.5 key down e"
                      (format: docs/input.md)
  --step S            frame time of headless runs in seconds (default 1/60)

Without --seconds or --frames a headless run lasts until the game quits (Ctrl-C also ends it cleanly).
Example: pigfarm --headless --scene Sandbox --seconds 5 --events -
)";
}

}  // namespace app
