#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/render/RenderQuality.h"

namespace app {

// What the command line asked for.
struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool checkContent = false;         // --check-content [DIR]: check the content folder and exit
  std::optional<std::string> scene;  // name or path to a .json file; default: first of the build order
  std::optional<double> seconds;     // stop after this much unscaled game time
  std::optional<long long> frames;   // stop after this many frames
  std::optional<unsigned> seed;
  std::optional<std::string> dataDir;     // settings folder
  std::optional<std::string> contentDir;  // content folder (scenes, prefabs, Resources)
  std::optional<std::string> events;      // file path or "-" for standard output
  std::optional<std::string> script;      // timed input (any run; screenshots repeat with it)
  bool touch = false;                     // start with touch as the active input (on-screen controls)
  bool verbose = false;                   // the terminal shows every log line, not only problems
  double step = 1.0 / 60.0;               // fixed frame time of headless runs (and of screenshot runs)
  bool stepGiven = false;                 // --step given: a window run steps it too, whatever a frame took
  // Window runs.
  // Each unset one comes from the settings (Fullscreen, WindowWidth, WindowHeight, VSync), else its default.
  std::optional<bool> fullscreen;  // --fullscreen; --windowed turns it off again
  std::optional<int> width;        // windowed size in pixels (default 1280 x 720)
  std::optional<int> height;
  std::optional<bool> vsync;              // --no-vsync turns it off
  std::optional<double> maxFps;           // frame-rate cap (default: none with vsync, 300 without)
  std::optional<std::string> screenshot;  // PNG written at screenshotAt, then the game quits
  double screenshotAt = 0.0;              // game time of the screenshot, seconds
  std::optional<bool> hrtf;               // --hrtf / --no-hrtf: head-related sound; default: the "Hrtf" setting
  // The bot.
  std::optional<int> autoplay;                 // plays the whole game to ending 1 or 2
  int autoplayStopDay = 0;                     // the bot lets go once this day has begun (0: never)
  double autoplaySpeed = 1.0;                  // window runs: game time passes this many times faster
  std::optional<host::RenderQuality> quality;  // --quality: this run only (over the saved "Quality")
  // Replays (docs/replays.md).
  std::optional<std::string> record;    // write this run's replay to FILE
  std::optional<std::string> replay;    // play FILE back (headless unless --windowed or a screenshot)
  bool windowedGiven = false;           // --windowed was on the command line
  std::vector<std::string> arguments;   // the command line as given, for the replay header
  std::optional<std::string> language;  // --language zh|en: this run only (over the saved "Language")
};

// Parses argv; throws std::invalid_argument with a message for the user on a bad command line.
Options ParseCommandLine(const std::vector<std::string>& arguments);

// The text of --help.
std::string HelpText();

}  // namespace app
