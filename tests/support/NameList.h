#pragma once

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace testing_support {

// The names of a list file of the build (one a line; empty lines and lines starting with # skipped).
inline std::set<std::string> ReadNameList(const std::filesystem::path& file) {
  std::set<std::string> names;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') names.insert(line);
  return names;
}

}  // namespace testing_support
