#pragma once

#include <array>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "host/ui/UiRect.h"

namespace host {

class Canvas;
class Graphic;

// One UI graphic to draw, in drawing order. The pointers are valid until the end of the frame.
struct UiDrawItem {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;  // its root canvas
  glm::mat3 toCanvas{1.0f};  // from the element's space to the canvas's
  UiRect rect;               // the element's rectangle in its own space
  // Lower-left, upper-left, upper-right, lower-right: pixels (z 0) on a screen-space canvas, world
  // positions on a world-space one.
  std::array<glm::vec3, 4> corners{};
};

}  // namespace host
