#pragma once

#include <glm/vec2.hpp>

namespace host {

class Canvas;
class Graphic;
class SceneObject;

// A UI element under a screen point. The pointers are valid until the end of the frame.
struct UiHit {
  SceneObject* object = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;        // the root canvas of the element
  glm::vec2 screenPosition{0.0f};  // the point asked about, in pixels
  glm::vec2 localPosition{0.0f};   // the same point in the element's own space (pivot at the origin)
  float distance = 0.0f;           // from the camera for world-space canvases, 0 for screen space
};

}  // namespace host
