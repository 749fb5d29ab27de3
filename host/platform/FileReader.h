#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace host {

// The largest text or JSON file the game reads (scenes, prefabs, configuration, scripts, language
// files, meshes); anything bigger is certainly not one of ours.
inline constexpr std::size_t kMaxTextFileBytes = 16u << 20;
// The largest sound file.
inline constexpr std::size_t kMaxSoundFileBytes = 256u << 20;

// Reads whole files that come from outside the program. Only regular files are read: a folder, a
// FIFO or a device is refused without being waited on, and a file past the size limit is refused
// before it is read.
class FileReader {
 public:
  // Reads `file` into `bytes` and returns true, or returns false with `problem` saying why ("cannot be
  // opened (No such file or directory)", "is not a regular file (a folder)", "is larger than 16 MiB
  // (20000000 bytes)"); the problem does not name the file. `bytes` is left empty on failure.
  static bool Read(const std::filesystem::path& file, std::string& bytes, std::string& problem,
                   std::size_t limit = kMaxTextFileBytes);

  // "16 MiB", "1.5 KiB", "200 bytes".
  static std::string SizeText(std::size_t bytes);
};

}  // namespace host
