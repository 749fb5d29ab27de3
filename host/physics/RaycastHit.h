#pragma once

#include <glm/vec3.hpp>

#include "host/Ref.h"

namespace host {

class Collider;
class SceneObject;

// Where a ray met a collider. The references read null once the collider or its object is removed,
// so a hit may be kept between frames.
struct RaycastHit {
  Ref<Collider> collider;
  Ref<SceneObject> object;  // the collider's scene object
  glm::vec3 point{0.0f};    // world point of contact
  glm::vec3 normal{0.0f};   // unit surface normal there, facing the ray
  float distance = 0.0f;    // from the ray's origin
};

}  // namespace host
