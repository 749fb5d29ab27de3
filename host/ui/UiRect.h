#pragma once

#include <algorithm>

#include <glm/vec2.hpp>

namespace host {

// An axis-aligned rectangle: its lower-left corner and its size (x right, y up).
struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};

  glm::vec2 Max() const { return min + size; }
  glm::vec2 Center() const { return min + size * 0.5f; }
  // Edges included; a rectangle with a negative size spans the same area as its mirror image.
  bool Contains(const glm::vec2& point) const {
    glm::vec2 lo = glm::min(min, min + size), hi = glm::max(min, min + size);
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y;
  }
  friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace host
