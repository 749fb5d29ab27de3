/*
 * Computes UI rectangles on demand from anchors and transforms; no layout is stored, so each query
 * walks the hierarchy again. LayoutOf climbs from an object to its outermost enabled canvas, then
 * comes back down, calling Place at each level and multiplying the matrices. The other queries
 * start from that layout: corners go forward from element to canvas to screen, and screen points
 * come back through the inverse matrix.
 */
#include "host/ui/RectTransform.h"

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "host/registry/TypeBuilder.h"
#include "host/ui/Canvas.h"

HOST_REGISTER_NAMED(host::RectTransform, "RectTransform") {
  using host::RectTransform;
  type.Base<host::Component>()
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

namespace host {

namespace {

// The third component of 1 makes the matrix's translation take effect.
glm::vec2 Apply(const glm::mat3& m, const glm::vec2& p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }

std::array<glm::vec2, 4> Corners(const glm::mat3& m, const UiRect& r) {
  glm::vec2 lo = r.min, hi = r.Max();
  return {Apply(m, lo), Apply(m, {lo.x, hi.y}), Apply(m, hi), Apply(m, {hi.x, lo.y})};
}

}  // namespace

RectTransform::Placement RectTransform::Place(const RectTransform* rect, const Transform& transform,
                                              const UiRect& parentRect) {
  const glm::vec2 anchorMin = rect ? rect->anchorMin : glm::vec2(0.0f);
  const glm::vec2 anchorMax = rect ? rect->anchorMax : glm::vec2(1.0f);
  const glm::vec2 pivot = rect ? rect->pivot : glm::vec2(0.5f);
  const glm::vec2 anchoredPosition = rect ? rect->anchoredPosition : glm::vec2(0.0f);
  const glm::vec2 sizeDelta = rect ? rect->sizeDelta : glm::vec2(0.0f);

  glm::vec2 lowCorner = parentRect.min + anchorMin * parentRect.size;
  glm::vec2 highCorner = parentRect.min + anchorMax * parentRect.size;
  // In a parent 200 wide, anchors 0.25 and 0.75 with a sizeDelta of 20 give 100 + 20 = 120.
  glm::vec2 size = highCorner - lowCorner + sizeDelta;
  // The pivot fraction is taken of the anchor span, not of the final size, so sizeDelta grows the
  // rectangle around the pivot.
  glm::vec2 pivotInParent = lowCorner + (highCorner - lowCorner) * pivot + anchoredPosition;

  // Scale and rotation of the transform, seen in the x-y plane.
  const glm::vec3 scale = transform.localScale;
  // Dropping z after the rotation foreshortens the axis: a 60 degree turn about y halves the
  // width.
  glm::vec3 xAxis = transform.localRotation * glm::vec3(scale.x, 0.0f, 0.0f);
  glm::vec3 yAxis = transform.localRotation * glm::vec3(0.0f, scale.y, 0.0f);
  Placement placement;
  placement.toParent =
      glm::mat3(glm::vec3(xAxis.x, xAxis.y, 0.0f), glm::vec3(yAxis.x, yAxis.y, 0.0f), glm::vec3(pivotInParent, 1.0f));
  // The pivot becomes the origin: a size of 100 with pivot 0.5 runs from -50 to 50.
  placement.rect = {-pivot * size, size};
  return placement;
}

std::optional<RectTransform::Layout> RectTransform::LayoutOf(const SceneObject& object, const glm::vec2& screenSize) {
  // The chain from the object up to its outermost enabled canvas.
  std::vector<const Transform*> chain;
  Canvas* root = nullptr;
  size_t rootIndex = 0;
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    chain.push_back(t);
    for (Canvas* canvas : t->GetOwner().GetComponents<Canvas>())
      if (canvas->Enabled()) {
        // The break leaves only the inner loop, so an enabled canvas higher up replaces this one.
        root = canvas;
        rootIndex = chain.size() - 1;
        break;
      }
  }
  if (!root) return std::nullopt;
  Layout layout;
  layout.canvas = root;
  layout.rect = root->RootRect(screenSize);
  // Starts just below the canvas, whose own rectangle is already set. When the object itself holds
  // the root canvas, rootIndex is 0 and no step runs.
  for (size_t i = rootIndex; i-- > 0;) {
    const Transform& t = *chain[i];
    Placement placement = Place(t.GetOwner().GetComponent<RectTransform>(), t, layout.rect);
    // Multiplying on the right sends a point through its own matrix first, then through its
    // ancestors'.
    layout.toCanvas = layout.toCanvas * placement.toParent;
    layout.rect = placement.rect;
  }
  return layout;
}

UiRect RectTransform::Rect(const glm::vec2& screenSize) const {
  auto layout = LayoutOf(GetOwner(), screenSize);
  return layout ? layout->rect : UiRect{};
}

std::array<glm::vec2, 4> RectTransform::CanvasCorners(const glm::vec2& screenSize) const {
  auto layout = LayoutOf(GetOwner(), screenSize);
  if (!layout) return {};
  return Corners(layout->toCanvas, layout->rect);
}

std::optional<std::array<glm::vec2, 4>> RectTransform::ScreenCorners(const glm::vec2& screenSize) const {
  auto layout = LayoutOf(GetOwner(), screenSize);
  if (!layout) return std::nullopt;
  std::array<glm::vec2, 4> corners = Corners(layout->toCanvas, layout->rect);
  for (glm::vec2& corner : corners) {
    auto screen = layout->canvas->CanvasToScreen(corner, screenSize);
    // One corner that cannot be projected discards the whole result.
    if (!screen) return std::nullopt;
    corner = *screen;
  }
  return corners;
}

std::optional<glm::vec2> RectTransform::ScreenPointToLocal(const glm::vec2& screenPoint,
                                                           const glm::vec2& screenSize) const {
  auto layout = LayoutOf(GetOwner(), screenSize);
  if (!layout) return std::nullopt;
  auto canvasPoint = layout->canvas->ScreenToCanvas(screenPoint, screenSize);
  if (!canvasPoint) return std::nullopt;
  // A zero scale on x or y, here or in an ancestor below the canvas, flattens the matrix and
  // leaves no inverse.
  if (std::abs(glm::determinant(layout->toCanvas)) < 1e-12f) return std::nullopt;
  return Apply(glm::inverse(layout->toCanvas), canvasPoint->first);
}

bool RectTransform::ContainsScreenPoint(const glm::vec2& screenPoint, const glm::vec2& screenSize) const {
  auto layout = LayoutOf(GetOwner(), screenSize);
  if (!layout) return false;
  auto local = ScreenPointToLocal(screenPoint, screenSize);
  // Testing in the element's own space keeps hits exact for rotated and scaled elements.
  return local && layout->rect.Contains(*local);
}

}  // namespace host
