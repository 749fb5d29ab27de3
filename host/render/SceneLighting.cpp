/*
 * Exposes a scene's lighting values to the type registry and copies them into the engine's
 * RenderSettings service when applied.
 */
#include "host/render/SceneLighting.h"

#include "host/Engine.h"
#include "host/registry/TypeBuilder.h"

HOST_REGISTER_NAMED(host::SceneLighting, "SceneLighting") {
  using host::SceneLighting;
  type.Base<host::Component>()
      .Field("skybox", &SceneLighting::skybox)
      .Field("ambientLight", &SceneLighting::ambientLight)
      .Field("fog", &SceneLighting::fog)
      .Field("fogColor", &SceneLighting::fogColor)
      .Field("fogMode", &SceneLighting::fogMode)
      .Field("fogDensity", &SceneLighting::fogDensity)
      .Field("fogStartDistance", &SceneLighting::fogStartDistance)
      .Field("fogEndDistance", &SceneLighting::fogEndDistance)
      .Method("Apply", &SceneLighting::Apply)
      .ExecutionOrder(-1000);
}

namespace host {

void SceneLighting::Apply() {
  // Looked up on each call, so no pointer to the service is kept between calls.
  RenderSettings* settings = GetEngine().FindService<RenderSettings>();
  if (!settings) return;
  // These are copies: a later change to the component's fields reaches the renderer at the next
  // Apply. A new lighting value needs a line here and one in the registration.
  settings->skybox = skybox;
  settings->ambientLight = ambientLight;
  settings->fog = fog;
  settings->fogColor = fogColor;
  settings->fogMode = fogMode;
  settings->fogDensity = fogDensity;
  settings->fogStartDistance = fogStartDistance;
  settings->fogEndDistance = fogEndDistance;
}

}  // namespace host
