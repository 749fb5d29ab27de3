/*
 * Registers the light and the text names of its kinds, and ties its place in the RenderScene to
 * its enabled state, adding it on enable and removing it on disable.
 */
#include "host/render/Light.h"

#include "host/Engine.h"
#include "host/registry/TypeBuilder.h"
#include "host/render/RenderScene.h"

HOST_REGISTER_ENUM_NAMED(host::LightType, "LightType",
                         {{"Directional", host::LightType::Directional},
                          {"Point", host::LightType::Point},
                          {"Spot", host::LightType::Spot}});

HOST_REGISTER_NAMED(host::Light, "Light") {
  using host::Light;
  type.Base<host::Component>()
      .Field("type", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle)
      .Field("castShadows", &Light::castShadows);
}

namespace host {

glm::vec3 Light::Direction() const { return GetTransform().Forward(); }

void Light::OnEnable() {
  // FindService can give null, so an engine without a RenderScene still enables the light and just
  // lists it nowhere.
  if (auto* scene = GetEngine().FindService<RenderScene>()) scene->Add(*this);
}

void Light::OnDisable() {
  if (auto* scene = GetEngine().FindService<RenderScene>()) scene->Remove(*this);
}

}  // namespace host
