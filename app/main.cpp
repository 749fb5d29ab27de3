#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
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
  return app::Application().Run(options);
}
