/*
 * Converts between screen pixels, canvas units and world space, and keeps the canvas listed with
 * the UiSystem while it is enabled. Overlay canvases convert through ScaleFactor() alone.
 * World-space ones go through their transform and EventCamera(), so their screen conversions
 * return nothing when there is no camera. The screen size is an argument of each conversion and is
 * not stored.
 */
#include "host/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "host/Engine.h"
#include "host/registry/TypeBuilder.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UiSystem.h"

HOST_REGISTER_ENUM_NAMED(host::CanvasRenderMode, "CanvasRenderMode",
                         {{"ScreenSpaceOverlay", host::CanvasRenderMode::ScreenSpaceOverlay},
                          {"WorldSpace", host::CanvasRenderMode::WorldSpace}});

HOST_REGISTER_ENUM_NAMED(host::CanvasScaleMode, "CanvasScaleMode",
                         {{"ConstantPixelSize", host::CanvasScaleMode::ConstantPixelSize},
                          {"ScaleWithScreenSize", host::CanvasScaleMode::ScaleWithScreenSize}});

HOST_REGISTER_NAMED(host::Canvas, "Canvas") {
  using host::Canvas;
  type.Base<host::Component>()
      .Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("scaleMode", &Canvas::scaleMode)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("scaleFactor", &Canvas::scaleFactor)
      .Field("worldCamera", &Canvas::worldCamera);
}

namespace host {

float Canvas::ScaleFactor(const glm::vec2& screenSize) const {
  // The factor is used as a divisor in RootRect() and ScreenToCanvas(), so zero or less is
  // replaced by 1.
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f || screenSize.y <= 0.0f)
    return 1.0f;
  float logWidth = std::log2(screenSize.x / referenceResolution.x);
  float logHeight = std::log2(screenSize.y / referenceResolution.y);
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending logarithms lets opposite ratios cancel: a 1600x300 screen against a reference of
  // 800x600 has ratios 2 and 0.5, and a match of 0.5 gives 1, where a plain average would give
  // 1.25.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

UiRect Canvas::RootRect(const glm::vec2& screenSize) const {
  if (renderMode == CanvasRenderMode::ScreenSpaceOverlay)
    return {glm::vec2(0.0f), screenSize / ScaleFactor(screenSize)};
  const RectTransform* rect = GetComponent<RectTransform>();
  glm::vec2 size = rect ? rect->sizeDelta : glm::vec2(100.0f);
  glm::vec2 pivot = rect ? rect->pivot : glm::vec2(0.5f);
  // Places the pivot at the transform's origin: the default size of 100 with pivot 0.5 runs from
  // -50 to 50 on both axes.
  return {-pivot * size, size};
}

bool Canvas::IsRootCanvas() const { return RootCanvas() == this; }

Canvas* Canvas::RootCanvas() const {
  // Starting from itself makes a canvas without an enabled canvas above it its own root.
  Canvas* root = const_cast<Canvas*>(this);
  for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
    for (Canvas* canvas : t->GetOwner().GetComponents<Canvas>())
      if (canvas->Enabled()) {
        // The break leaves only this object's canvases; the climb goes on to the top, so the
        // outermost enabled canvas wins, not the nearest.
        root = canvas;
        break;
      }
  return root;
}

Camera* Canvas::EventCamera() const {
  // An assigned camera comes first; the main camera is the fallback, and the result is null when
  // the owner has no engine.
  if (Camera* camera = worldCamera.Get()) return camera;
  Engine* engine = GetOwner().GetEngine();
  return engine ? Camera::Main(*engine) : nullptr;
}

glm::vec3 Canvas::CanvasToWorld(const glm::vec2& canvasPoint, const glm::vec2& screenSize) const {
  if (renderMode == CanvasRenderMode::ScreenSpaceOverlay) return glm::vec3(canvasPoint * ScaleFactor(screenSize), 0.0f);
  return GetTransform().TransformPoint(glm::vec3(canvasPoint, 0.0f));
}

std::optional<glm::vec2> Canvas::CanvasToScreen(const glm::vec2& canvasPoint, const glm::vec2& screenSize) const {
  if (renderMode == CanvasRenderMode::ScreenSpaceOverlay) return canvasPoint * ScaleFactor(screenSize);
  Camera* camera = EventCamera();
  if (!camera) return std::nullopt;
  return glm::vec2(camera->WorldToScreenPoint(CanvasToWorld(canvasPoint, screenSize), screenSize));
}

std::optional<std::pair<glm::vec2, float>> Canvas::ScreenToCanvas(const glm::vec2& screenPoint,
                                                                  const glm::vec2& screenSize) const {
  if (renderMode == CanvasRenderMode::ScreenSpaceOverlay)
    return std::make_pair(screenPoint / ScaleFactor(screenSize), 0.0f);
  Camera* camera = EventCamera();
  if (!camera) return std::nullopt;
  Ray ray = camera->ScreenPointToRay(screenPoint, screenSize);
  const Transform& transform = GetTransform();
  glm::vec3 normal = transform.Forward();
  // Positive when the ray runs along the canvas's forward axis, so the readable side is the one
  // that forward points away from.
  float facing = glm::dot(ray.direction, normal);
  if (facing <= 1e-6f) return std::nullopt;  // edge on, or seen from the back
  // Ray and plane intersection: a canvas 5 units ahead along its normal, met with `facing` at 0.5,
  // is hit at distance 10. A negative result means the plane lies behind the ray's origin.
  float distance = glm::dot(transform.Position() - ray.origin, normal) / facing;
  if (distance < 0.0f) return std::nullopt;
  glm::vec3 local = transform.InverseTransformPoint(ray.GetPoint(distance));
  // The hit lies on the canvas plane, so its local z is zero but for rounding and can be dropped.
  return std::make_pair(glm::vec2(local), distance);
}

void Canvas::OnEnable() {
  // The service is optional: without a UiSystem the canvas is enabled but listed nowhere.
  if (auto* ui = GetEngine().FindService<UiSystem>()) ui->AddCanvas(*this);
}

void Canvas::OnDisable() {
  if (auto* ui = GetEngine().FindService<UiSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace host
