#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/CrashReport.h"
#include "app/autoplay/ScratchFolder.h"
#include "host/platform/AllocatorTuning.h"

int main(int argc, char** argv) {
  host::TuneAllocatorForLargeBlocks();
  // The crash handler's helper: names the frames of a report (not a player's option).
  if (argc >= 2 && std::string(argv[1]) == "--symbolise-crash") return app::CrashReport::Symbolise(argc, argv);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  app::Options options;
  try {
    options = app::ParseCommandLine(arguments);
  } catch (const std::invalid_argument& error) {
    std::cerr << "pigfarm: " << error.what() << "\n";
    return 2;
  }
  if (options.help) {
    std::cout << app::HelpText();
    return 0;
  }
  if (options.version) {
    std::cout << "pigfarm " << PIGFARM_VERSION << "\n";
    return 0;
  }
  // An autoplay run starts from the default settings and leaves the player's own alone.
  std::optional<app::autoplay::ScratchFolder> scratch;
  if (options.autoplay && !options.dataDir) {
    try {
      scratch.emplace();
    } catch (const std::exception& error) {
      std::cerr << "pigfarm: " << error.what() << "\n";
      return 1;
    }
    options.dataDir = scratch->Path().string();
  }
#if defined(__EMSCRIPTEN__)
  // In the browser a window run goes on after main returns, one animation frame at a time: the
  // application lives as long as the page.
  static auto* application = new app::Application();
  return application->WithCrashReports().Run(options);
#else
  return app::Application().WithCrashReports().Run(options);
#endif
}
