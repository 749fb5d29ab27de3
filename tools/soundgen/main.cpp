// pigfarm_soundgen: writes the game's synthesised sound clips as WAV files.
//   pigfarm_soundgen OUTPUT_DIR   every clip into OUTPUT_DIR/audio/...
//   pigfarm_soundgen --list       the asset names, one a line
#include <exception>
#include <iostream>
#include <string>

#include "tools/soundgen/ClipCatalog.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: pigfarm_soundgen OUTPUT_DIR | --list\n";
    return 2;
  }
  const std::string argument = argv[1];
  if (argument == "--list") {
    for (const soundgen::ClipRecipe& clip : soundgen::Catalog()) std::cout << clip.name << "\n";
    return 0;
  }
  try {
    std::size_t written = 0;
    soundgen::WriteAll(argument, [&written](const soundgen::ClipRecipe&) { ++written; });
    std::cout << "pigfarm_soundgen: " << written << " clips in " << argument << "\n";
  } catch (const std::exception& error) {
    std::cerr << "pigfarm_soundgen: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
