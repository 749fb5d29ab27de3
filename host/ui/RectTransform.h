#pragma once

#include <array>
#include <optional>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "host/Component.h"
#include "host/ui/UiRect.h"

namespace host {

class Canvas;

// The rectangle of a UI element, laid out inside its parent's rectangle (the parent's RectTransform,
// or the canvas). Anchors are fractions of the parent rectangle (0, 0 lower-left, 1, 1 upper-right):
// the element's edges follow the anchor corners plus `sizeDelta`, so equal anchors give a fixed size
// and spread anchors stretch with the parent. `anchoredPosition` moves the pivot away from the
// anchors' point at the pivot fraction; `pivot` is the fraction of the element's own rectangle it
// turns and scales about. The object's Transform adds its local scale and rotation (x and y, roll)
// about the pivot; its local position is not used. An object under a canvas without a RectTransform
// fills its parent's rectangle. Sizes are canvas units (see Canvas).
class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f, 0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};

  // Where a rectangle sits in its parent: its own rectangle around its pivot and the matrix from its
  // space to the parent's.
  struct Placement {
    glm::mat3 toParent{1.0f};
    UiRect rect;
  };
  // Lays out `rect` (null: fill the parent) with `transform`'s scale and rotation in `parentRect`.
  static Placement Place(const RectTransform* rect, const Transform& transform, const UiRect& parentRect);

  // Layout of any object under a canvas: its root canvas, its rectangle (in its own space) and the
  // matrix from its space to the root canvas's; nothing for an object under no enabled canvas.
  struct Layout {
    Canvas* canvas = nullptr;
    glm::mat3 toCanvas{1.0f};
    UiRect rect;
  };
  static std::optional<Layout> LayoutOf(const SceneObject& object, const glm::vec2& screenSize);

  // This element's rectangle in its own space (the pivot at the origin); zero outside a canvas.
  UiRect Rect(const glm::vec2& screenSize) const;
  // Corners in root canvas units: lower-left, upper-left, upper-right, lower-right.
  std::array<glm::vec2, 4> CanvasCorners(const glm::vec2& screenSize) const;
  // Corners in pixels (through the canvas's camera for world space); nothing outside a canvas or
  // for a world-space canvas without a camera.
  std::optional<std::array<glm::vec2, 4>> ScreenCorners(const glm::vec2& screenSize) const;
  // The point of this element's space under pixel `screenPoint`.
  std::optional<glm::vec2> ScreenPointToLocal(const glm::vec2& screenPoint, const glm::vec2& screenSize) const;
  bool ContainsScreenPoint(const glm::vec2& screenPoint, const glm::vec2& screenSize) const;
};

}  // namespace host
