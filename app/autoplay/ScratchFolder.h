#pragma once

#include <filesystem>

namespace app::autoplay {

// A new empty folder under the system's temporary folder, removed with everything in it when the
// object goes. An autoplay run keeps its settings there unless told otherwise, so that it starts
// from the defaults and leaves the player's own settings alone.
class ScratchFolder {
 public:
  // Throws std::runtime_error when no folder can be made.
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace app::autoplay
