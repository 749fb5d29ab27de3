#pragma once

#include <filesystem>

#include "support/TestWorld.h"

namespace testing_support {

// A world over the scenes of tests/data (or `contentDir`) with the game's input mapping and without
// the translation layer; `settingsDir` keeps the settings of an earlier world.
inline WorldSetup TestScenes(std::filesystem::path settingsDir = {},
                             std::filesystem::path contentDir = PIGFARM_TEST_DATA_DIR) {
  return {.contentDir = std::move(contentDir),
          .settingsDir = std::move(settingsDir),
          .mappingFile = std::filesystem::path(PIGFARM_SOURCE_CONTENT_DIR) / "input" / "mapping.json",
          .translation = false};
}

}  // namespace testing_support
