#pragma once

#include <glm/vec2.hpp>

namespace host {

class SceneObject;

// One pointer event as a UI element receives it. Positions are pixels from the lower-left corner.
struct PointerEvent {
  int pointerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 pressPosition{0.0f};  // where the pointer went down (its position when not pressed)
  glm::vec2 delta{0.0f};          // movement since the previous event of this pointer
  glm::vec2 screenSize{0.0f};
  // Topmost element under the pointer (null when there is none); valid during the call only.
  SceneObject* hitObject = nullptr;
};

}  // namespace host
