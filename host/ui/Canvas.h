#pragma once

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/render/Camera.h"
#include "host/ui/UiRect.h"

namespace host {

enum class CanvasRenderMode {
  ScreenSpaceOverlay,  // drawn over everything, sized by the screen
  WorldSpace,          // a flat panel in the scene, placed by its transform
};

enum class CanvasScaleMode {
  ConstantPixelSize,    // one canvas unit is `scaleFactor` pixels
  ScaleWithScreenSize,  // the reference resolution is stretched to the screen (see ScaleFactor)
};

// The root of a UI: the objects below it with a RectTransform (or filling their parent without one)
// are its elements, drawn in hierarchy order (later siblings on top). A screen-space canvas covers
// the screen: its rectangle is the screen in canvas units, lower-left at (0, 0), and one unit is
// ScaleFactor() pixels. A world-space canvas is its own RectTransform's rectangle (size
// `sizeDelta`, around `pivot`) in its object's x-y plane, one unit per world unit before the object's
// scale. A canvas below another canvas is an ordinary element of the outer one; disabling it hides
// its part of the tree. Joins the UiSystem while enabled.
class Canvas : public Component {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  // Among screen-space canvases, higher draws on top (ties: the one enabled later on top).
  int sortingOrder = 0;
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{1920.0f, 1080.0f};
  // 0 follows the width, 1 the height, between them a blend (on a logarithmic scale).
  float matchWidthOrHeight = 0.5f;
  float scaleFactor = 1.0f;  // ConstantPixelSize
  // Camera that sees a world-space canvas, for pointer hits (null: the main camera).
  Ref<Camera> worldCamera;

  // Pixels per canvas unit of a screen-space canvas on a screen of `screenSize` pixels.
  float ScaleFactor(const glm::vec2& screenSize) const;
  // This canvas's own rectangle in canvas units (see above).
  UiRect RootRect(const glm::vec2& screenSize) const;
  // No enabled canvas above it.
  bool IsRootCanvas() const;
  // The outermost enabled canvas at or above this one.
  Canvas* RootCanvas() const;
  // The camera used for a world-space canvas (worldCamera, else the main camera), or null.
  Camera* EventCamera() const;

  // Where a canvas point is: pixels (z 0) for screen space, world position for world space.
  glm::vec3 CanvasToWorld(const glm::vec2& canvasPoint, const glm::vec2& screenSize) const;
  // Pixel position of a canvas point (through the event camera for world space; nothing without one).
  std::optional<glm::vec2> CanvasToScreen(const glm::vec2& canvasPoint, const glm::vec2& screenSize) const;
  // The canvas point under pixel `screenPoint`, with the distance from the camera for world space
  // (0 for screen space); nothing when a world-space canvas has no camera, is behind it or shows it
  // its back.
  std::optional<std::pair<glm::vec2, float>> ScreenToCanvas(const glm::vec2& screenPoint,
                                                            const glm::vec2& screenSize) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace host
