#pragma once

#include <vector>

#include <glm/vec2.hpp>

namespace host {

// What the window knows of the display, for the options screen's list of window sizes: the desktop's
// size and whether a window exists at all (headless runs have none and keep the defaults). Written by
// the window runner, read by the game through engine.FindService<DisplayInfo>().
struct DisplayInfo {
  bool hasWindow = false;
  glm::ivec2 desktopSize{1920, 1080};
};

}  // namespace host
