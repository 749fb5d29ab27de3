/*
 * Ties a uniquely named temporary folder to an object's lifetime.
 */
#include "app/autoplay/ScratchFolder.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace app::autoplay {

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pigfarm-autoplay-XXXXXX").string();
  // mkdtemp writes the real name over the X's in place.
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("cannot make a folder for the autoplay's settings in " +
                             std::filesystem::temp_directory_path().string());
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  // With an error code, a failed removal is not thrown from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace app::autoplay
