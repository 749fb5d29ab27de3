#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "host/Color.h"
#include "host/Component.h"
#include "host/render/Ray.h"

namespace host {

class Engine;

// What a camera draws before the scene.
enum class CameraClearFlags {
  Skybox,      // the RenderSettings sky (the background colour when there is none)
  SolidColor,  // the background colour
  Depth,       // keeps the colour of cameras drawn before, clears depth
  Nothing,     // keeps both
};

// A view of the scene from its object's transform, looking along forward with up up: perspective
// with a vertical field of view, or orthographic showing `orthographicSize` world units above and
// below the centre. Screen points are pixels from the bottom-left corner of a viewport of the size
// given (y up; a window's top-left mouse position is (x, height - y)). Joins the RenderScene while
// enabled; cameras draw in order of depth (higher on top).
class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  float depth = 0.0f;
  int cullingMask = -1;  // layers drawn, one bit per layer

  // The enabled camera on the first active object tagged "MainCamera", or null.
  static Camera* Main(const Engine& engine);

  // World to view space (view space: x right, y up, z forward, the camera at the origin).
  glm::mat4 ViewMatrix() const;
  // View space to OpenGL clip space for `aspect` = width / height.
  glm::mat4 ProjectionMatrix(float aspect) const;

  // Pixel position of `world` (x, y) and its distance in front of the camera along forward (z,
  // negative behind it).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const;
  // The world point at pixel (x, y) and distance z in front of the camera.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen, const glm::vec2& screenSize) const;
  // The ray from the near plane through pixel `screen` (parallel to forward when orthographic).
  Ray ScreenPointToRay(const glm::vec2& screen, const glm::vec2& screenSize) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Half width and height of the view at distance 1 (perspective) or in world units (orthographic).
  glm::vec2 HalfExtent(float aspect) const;
};

}  // namespace host
