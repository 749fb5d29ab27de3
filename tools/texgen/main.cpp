// pigfarm_texgen: paints the game's textures as PNG files.
//   pigfarm_texgen OUTPUT_DIR   every texture into OUTPUT_DIR/textures/...
//   pigfarm_texgen --list       the asset names written (normal maps included), one a line
#include <exception>
#include <iostream>
#include <string>

#include "tools/texgen/TextureCatalog.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: pigfarm_texgen OUTPUT_DIR | --list\n";
    return 2;
  }
  const std::string argument = argv[1];
  if (argument == "--list") {
    for (const std::string& name : texgen::OutputNames()) std::cout << name << "\n";
    return 0;
  }
  try {
    std::size_t written = 0;
    texgen::WriteAll(argument, [&written](const std::string&) { ++written; });
    std::cout << "pigfarm_texgen: " << written << " images in " << argument << "\n";
  } catch (const std::exception& error) {
    std::cerr << "pigfarm_texgen: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
