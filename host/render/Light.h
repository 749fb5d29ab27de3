#pragma once

#include <glm/vec3.hpp>

#include "host/Color.h"
#include "host/Component.h"

namespace host {

enum class LightType {
  Directional,  // parallel rays along the object's forward (sun, moon)
  Point,        // from the object's position in every direction, fading out at `range`
  Spot,         // a cone along the object's forward, `spotAngle` wide, fading out at `range`
};

// A light source placed by its object's transform. Joins the RenderScene while enabled.
class Light : public Component {
 public:
  LightType type = LightType::Point;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  float intensity = 1.0f;
  float range = 10.0f;
  float spotAngle = 30.0f;  // full cone angle in degrees
  bool castShadows = false;

  // Direction the light travels (the object's forward).
  glm::vec3 Direction() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace host
