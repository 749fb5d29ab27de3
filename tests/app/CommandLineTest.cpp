/*
 * Checks how command-line arguments become Options: what an option stores, which values and
 * combinations are refused, and how the refusals are worded. The tests pass a plain list of
 * arguments, without the program name, to ParseCommandLine and look at the returned Options or at
 * the std::invalid_argument it throws. Several options stay unset when they are left out, so that
 * saved settings can decide later, and the tests keep that state apart from an explicit "off". The
 * help text is checked only for the presence of the flags.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

// A value may follow as the next argument or after an equals sign, and the list mixes the two. The
// "-" given to --events is a value, although it starts with a dash.
TEST(CommandLine, ReadsEveryOptionInBothSpellings) {
  app::Options options =
      app::ParseCommandLine({"--headless", "--scene", "Game", "--seconds=2.5", "--frames", "90", "--seed", "7",
                             "--data-dir", "/tmp/x", "--events=-", "--step", "0.02", "--content", "c"});
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.scene, "Game");
  // 2.5 has an exact binary form, so plain equality is enough; 0.02 has none, which is why the
  // step is compared with EXPECT_DOUBLE_EQ.
  EXPECT_EQ(options.seconds, 2.5);
  EXPECT_EQ(options.frames, 90);
  EXPECT_EQ(options.seed, 7u);
  EXPECT_EQ(options.dataDir, "/tmp/x");
  EXPECT_EQ(options.events, "-");
  EXPECT_DOUBLE_EQ(options.step, 0.02);
  EXPECT_EQ(options.contentDir, "c");
}

TEST(CommandLine, ReadsTheWindowOptions) {
  app::Options options = app::ParseCommandLine({"--fullscreen", "--width", "800", "--height=600", "--no-vsync",
                                                "--max-fps", "144", "--screenshot", "shot.png", "--screenshot-at=2.5"});
  EXPECT_EQ(options.fullscreen, true);
  EXPECT_EQ(options.width, 800);
  EXPECT_EQ(options.height, 600);
  // The flag stores an explicit false. This differs from leaving it out, which stores nothing and
  // leaves the choice to the saved setting.
  EXPECT_EQ(options.vsync, false);
  EXPECT_EQ(options.maxFps, 144.0);
  EXPECT_EQ(options.screenshot, "shot.png");
  EXPECT_DOUBLE_EQ(options.screenshotAt, 2.5);
  EXPECT_EQ(app::ParseCommandLine({"--quality", "medium"}).quality, host::RenderQuality::Medium);
  EXPECT_EQ(app::ParseCommandLine({"--quality=high"}).quality, host::RenderQuality::High);

  // For settings such as vsync and fullscreen, EXPECT_FALSE on these defaults means that no value
  // is held, not that the value is false.
  app::Options defaults = app::ParseCommandLine({});
  // Unset: the saved settings decide.
  EXPECT_FALSE(defaults.fullscreen);
  EXPECT_FALSE(defaults.width);
  EXPECT_FALSE(defaults.height);
  EXPECT_FALSE(defaults.vsync);
  EXPECT_FALSE(defaults.language);
  EXPECT_EQ(app::ParseCommandLine({"--language", "en"}).language, "en");
  EXPECT_EQ(app::ParseCommandLine({"--language=zh"}).language, "zh");
  EXPECT_FALSE(defaults.maxFps);
  EXPECT_FALSE(defaults.screenshot);
  EXPECT_FALSE(defaults.touch);
  EXPECT_FALSE(defaults.verbose);
  app::Options touch = app::ParseCommandLine({"--touch", "--verbose"});
  EXPECT_TRUE(touch.touch);
  EXPECT_TRUE(touch.verbose);
  EXPECT_FALSE(defaults.quality);  // the setting or the renderer's default decides
  // The last of --fullscreen and --windowed wins.
  EXPECT_EQ(app::ParseCommandLine({"--fullscreen", "--windowed"}).fullscreen, false);
  // Head-related sound: on, off, or (without either) the stored setting's.
  EXPECT_EQ(app::ParseCommandLine({"--hrtf"}).hrtf, true);
  // The later flag wins here too.
  EXPECT_EQ(app::ParseCommandLine({"--hrtf", "--no-hrtf"}).hrtf, false);
  EXPECT_FALSE(defaults.hrtf);
}

// Each list holds one mistake: a missing value, a word for a number, a number out of range (a
// width of 10, a step of 0), a value on a plain flag, an unknown option or a stray word. Some
// options fail only by their company: --screenshot-at needs --screenshot, and --screenshot can't
// go with --headless. Names are matched by case, so "High" is refused although "high" is read.
TEST(CommandLine, RefusesBadInputWithAMessage) {
  const std::vector<std::vector<std::string>> bad = {{"--seconds"},
                                                     {"--seconds", "soon"},
                                                     {"--frames", "-3"},
                                                     {"--seed", "x"},
                                                     {"--step", "0"},
                                                     {"--headless=yes"},
                                                     {"--colour"},
                                                     {"Game"},
                                                     {"--width", "10"},
                                                     {"--height", "wide"},
                                                     {"--max-fps", "0"},
                                                     {"--no-vsync=1"},
                                                     {"--screenshot-at", "2"},
                                                     {"--screenshot", "a.png", "--screenshot-at", "-1"},
                                                     {"--headless", "--screenshot", "a.png"},
                                                     {"--screenshot"},
                                                     {"--touch=1"},
                                                     {"--verbose=yes"},
                                                     {"--hrtf=1"},
                                                     {"--quality"},
                                                     {"--quality", "ultra"},
                                                     {"--quality", "High"},
                                                     {"--language", "de"},
                                                     {"--language"}};
  for (const auto& arguments : bad) EXPECT_THROW(app::ParseCommandLine(arguments), std::invalid_argument);
}

// Only the beginning of each message is compared, so an expected text may stop in the middle of a
// quoted value. The inputs of 100000 characters check that the parser shortens what it quotes.
TEST(CommandLine, MessagesSayWhatIsWantedAndQuoteInputShortly) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const Case cases[] = {
      {{"--seed", "-1"}, "--seed must be zero or more, got '-1'"},
      {{"--seed", "x"}, "--seed needs a number, got 'x'"},
      {{"--width", std::string(100000, '9') + "\x1b"}, "--width needs a number, got '999999999"},
      {{"--" + std::string(100000, 'x')}, "unknown option '--xxxxx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // A missing exception ends in ADD_FAILURE, which lets the remaining cases run. An exception of
    // another type isn't caught here and fails the test.
    try {
      app::ParseCommandLine(c.arguments);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
      // Searching backwards from position 0 can match only at the very start, so this is a "starts
      // with" test.
      EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
      // Holds for the huge inputs as well: the whole message stays short whatever was typed.
      EXPECT_LT(std::string(error.what()).size(), 200u);
    }
  }
}

// The list is kept by hand, so a new option is covered only once its flag is added here.
TEST(CommandLine, HelpMentionsEveryOption) {
  std::string help = app::HelpText();
  for (const char* flag :
       {"--help",     "--version",  "--headless", "--scene",      "--seconds",       "--frames",   "--seed",
        "--data-dir", "--content",  "--events",   "--step",       "--fullscreen",    "--windowed", "--width",
        "--height",   "--no-vsync", "--max-fps",  "--screenshot", "--screenshot-at", "--touch",    "--verbose",
        "--hrtf",     "--no-hrtf",  "--quality",  "--record",     "--replay"})
    EXPECT_NE(help.find(flag), std::string::npos) << flag;
}

TEST(CommandLine, ReadsTheAutoplayOptionsAndRefusesBadOnes) {
  // The ending's name is stored as its number: "ending1" gives 1 and "ending2" gives 2.
  EXPECT_EQ(app::ParseCommandLine({"--autoplay", "ending1", "--headless"}).autoplay, 1);
  const app::Options window = app::ParseCommandLine({"--autoplay=ending2", "--autoplay-speed", "4"});
  EXPECT_EQ(window.autoplay, 2);
  EXPECT_DOUBLE_EQ(window.autoplaySpeed, 4.0);
  EXPECT_FALSE(app::ParseCommandLine({}).autoplay);
  EXPECT_DOUBLE_EQ(app::ParseCommandLine({}).autoplaySpeed, 1.0);
  EXPECT_EQ(app::ParseCommandLine({"--autoplay", "ending1", "--autoplay-stop-day", "4"}).autoplayStopDay, 4);
  // A script is accepted beside --autoplay when a stop day is given; the same pair without a stop
  // day is among the refused lists below.
  EXPECT_TRUE(app::ParseCommandLine({"--autoplay", "ending1", "--autoplay-stop-day", "4", "--script", "s"}).script);

  // The speed and the stop day are refused without --autoplay. A speed is also refused with
  // --headless or when it is 0.5, and stop days 1 and 10 are out of range, while 4 was accepted
  // above.
  const std::vector<std::vector<std::string>> bad = {{"--autoplay"},
                                                     {"--autoplay", "ending3"},
                                                     {"--autoplay-speed", "2"},
                                                     {"--autoplay", "ending1", "--autoplay-speed", "0.5"},
                                                     {"--autoplay", "ending1", "--autoplay-speed", "2", "--headless"},
                                                     {"--autoplay", "ending1", "--script", "input.txt"},
                                                     {"--autoplay", "ending1", "--scene", "Game"},
                                                     {"--autoplay-stop-day", "3"},
                                                     {"--autoplay", "ending1", "--autoplay-stop-day", "1"},
                                                     {"--autoplay", "ending1", "--autoplay-stop-day", "10"}};
  for (const auto& arguments : bad) EXPECT_THROW(app::ParseCommandLine(arguments), std::invalid_argument);

  const std::string help = app::HelpText();
  for (const char* flag : {"--autoplay", "--autoplay-speed", "--autoplay-stop-day"})
    EXPECT_NE(help.find(flag), std::string::npos) << flag;
}

}  // namespace

// A playback is headless unless a window is asked for (or a picture, which needs one); the replay
// holds the session, so options that would change it are refused naming themselves.
TEST(CommandLine, ReadsTheReplayOptionsAndRefusesWhatTheReplayHolds) {
  const app::Options headless = app::ParseCommandLine({"--replay", "a.replay", "--events", "-"});
  EXPECT_EQ(headless.replay, "a.replay");
  EXPECT_TRUE(headless.headless);
  // Asking for a window turns off the headless mode that --replay brings by itself.
  EXPECT_FALSE(app::ParseCommandLine({"--replay", "a.replay", "--windowed"}).headless);
  const app::Options picture = app::ParseCommandLine({"--replay", "runs/a.replay", "--screenshot-at", "12.5"});
  EXPECT_FALSE(picture.headless);
  // No picture name was given, so it is made from the replay's: "runs/a.replay" loses its
  // extension and gains "-at-12.5s.png", which keeps the picture in the same folder. With a
  // replay, --screenshot-at therefore works without --screenshot, which is refused otherwise.
  EXPECT_EQ(picture.screenshot, "runs/a-at-12.5s.png");
  EXPECT_EQ(app::ParseCommandLine({"--record", "b.replay", "--headless"}).record, "b.replay");

  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // The last two cases are different mistakes: an empty --record has a value that can't be a file
  // name, while a closing --replay has no value at all.
  const Case cases[] = {
      {{"--replay", "a.replay", "--seed", "3"}, "--seed does not go with --replay: the replay holds the session"},
      {{"--replay", "a.replay", "--scene", "Game"}, "--scene does not go with --replay"},
      {{"--replay", "a.replay", "--script", "in.txt"}, "--script does not go with --replay"},
      {{"--replay", "a.replay", "--record", "b.replay"}, "--record does not go with --replay"},
      {{"--replay", "a.replay", "--headless", "--windowed"}, "--replay --headless plays without a window"},
      {{"--record", "b.replay", "--autoplay", "ending1"}, "--record does not go with --autoplay"},
      {{"--record", ""}, "--record needs a file name"},
      {{"--replay"}, "--replay needs a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      app::ParseCommandLine(c.arguments);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
      // As above, only the start is compared, so most cases give just the opening words that name
      // the two options in conflict.
      EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
    }
  }
}
