/*
 * Registers the camera's fields for reflection, builds its view and projection matrices, and
 * converts between world and screen positions. The conversions skip the projection matrix:
 * HalfExtent gives the visible half size, and both directions scale by it, so they must treat it
 * alike. Screen positions are in the units of `screenSize`, with y growing upwards and z the
 * distance along the viewing axis. While enabled, a camera is entered in the engine's RenderScene,
 * if there is one.
 */
#include "host/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "host/Engine.h"
#include "host/registry/TypeBuilder.h"
#include "host/render/RenderScene.h"

HOST_REGISTER_ENUM_NAMED(host::CameraClearFlags, "CameraClearFlags",
                         {{"Skybox", host::CameraClearFlags::Skybox},
                          {"SolidColor", host::CameraClearFlags::SolidColor},
                          {"Depth", host::CameraClearFlags::Depth},
                          {"Nothing", host::CameraClearFlags::Nothing}});

// The strings are the registered names and don't follow the C++ members, so renaming a member
// leaves its registered name unchanged.
HOST_REGISTER_NAMED(host::Camera, "Camera") {
  using host::Camera;
  type.Base<host::Component>()
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask);
}

namespace host {

namespace {

// A screen without height counts as square, which avoids dividing by zero.
float AspectOf(const glm::vec2& screenSize) { return screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f; }

}  // namespace

// Takes the first active and enabled camera in the order the engine lists the tagged objects;
// `depth` plays no part. Null when there is none.
Camera* Camera::Main(const Engine& engine) {
  for (SceneObject* object : engine.FindAllWithTag("MainCamera"))
    for (Camera* camera : object->GetComponents<Camera>())
      if (camera->IsActiveAndEnabled()) return camera;
  return nullptr;
}

// Inverts position and rotation only, so the transform's scale doesn't stretch the view.
glm::mat4 Camera::ViewMatrix() const {
  const Transform& transform = GetTransform();
  glm::mat4 cameraToWorld =
      glm::translate(glm::mat4(1.0f), transform.Position()) * glm::mat4_cast(transform.Rotation());
  return glm::inverse(cameraToWorld);
}

// Left-handed, looking along +z, with depth from -1 at the near plane to 1 at the far plane.
glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  if (orthographic) {
    glm::vec2 half = HalfExtent(aspect);
    return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
  }
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

// In world units for an orthographic camera, but at distance 1 for a perspective one, so callers
// multiply by the depth. With a 90 degree field and aspect 2 it gives (2, 1).
glm::vec2 Camera::HalfExtent(float aspect) const {
  float halfHeight = orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f);
  return {halfHeight * aspect, halfHeight};
}

// With that half extent of (2, 1), a 200 by 100 screen and an unrotated camera at the origin, the
// point (2, 1, 2) gives ndc (0.5, 0.5) and the result (150, 75, 2).
glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const {
  glm::vec3 view = glm::vec3(ViewMatrix() * glm::vec4(world, 1.0f));
  glm::vec2 half = HalfExtent(AspectOf(screenSize));
  glm::vec2 ndc;
  if (orthographic) {
    ndc = glm::vec2(view.x, view.y) / half;
  } else {
    // Keeps a point in the camera's plane from dividing by zero. Points behind the camera keep
    // their negative z and come out mirrored, so check the sign of the returned z.
    float z = std::abs(view.z) > 1e-12f ? view.z : 1e-12f;
    ndc = glm::vec2(view.x, view.y) / (half * z);
  }
  return {(ndc.x + 1.0f) * 0.5f * screenSize.x, (ndc.y + 1.0f) * 0.5f * screenSize.y, view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen, const glm::vec2& screenSize) const {
  glm::vec2 half = HalfExtent(AspectOf(screenSize));
  // An axis without size maps to the centre of the view.
  glm::vec2 ndc(screenSize.x > 0.0f ? screen.x / screenSize.x * 2.0f - 1.0f : 0.0f,
                screenSize.y > 0.0f ? screen.y / screenSize.y * 2.0f - 1.0f : 0.0f);
  glm::vec2 xy = orthographic ? ndc * half : ndc * half * screen.z;
  const Transform& transform = GetTransform();
  return transform.Position() + transform.Rotation() * glm::vec3(xy, screen.z);
}

// The ray starts on the near plane, not at the camera. Orthographic rays are parallel; perspective
// ones fan out through the point at distance 1.
Ray Camera::ScreenPointToRay(const glm::vec2& screen, const glm::vec2& screenSize) const {
  Ray ray;
  ray.origin = ScreenToWorldPoint({screen, nearClipPlane}, screenSize);
  if (orthographic) {
    ray.direction = GetTransform().Forward();
  } else {
    glm::vec2 half = HalfExtent(AspectOf(screenSize));
    glm::vec2 ndc(screenSize.x > 0.0f ? screen.x / screenSize.x * 2.0f - 1.0f : 0.0f,
                  screenSize.y > 0.0f ? screen.y / screenSize.y * 2.0f - 1.0f : 0.0f);
    ray.direction = GetTransform().Rotation() * glm::normalize(glm::vec3(ndc * half, 1.0f));
  }
  return ray;
}

void Camera::OnEnable() {
  if (auto* scene = GetEngine().FindService<RenderScene>()) scene->Add(*this);
}

void Camera::OnDisable() {
  if (auto* scene = GetEngine().FindService<RenderScene>()) scene->Remove(*this);
}

}  // namespace host
