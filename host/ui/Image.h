#pragma once

#include <string>

#include "host/ui/Graphic.h"

namespace host {

// A UI rectangle filled with `color`, or with the sprite image named `sprite` (a path below content/
// without extension, like "ui/crosshair") tinted by it.
class Image : public Graphic {
 public:
  std::string sprite;
  // Keeps the sprite's width to height ratio inside the rectangle.
  bool preserveAspect = false;
  // Without a sprite: the rectangle's corners are rounded with this radius in canvas units (capped at
  // half the shorter side, which makes a pill or a disc).
  float cornerRadius = 0.0f;
};

}  // namespace host
