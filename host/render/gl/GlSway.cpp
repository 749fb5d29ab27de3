/*
 * Bends a mesh sideways in the wind: SwayOf() packs strength, base height and time into the vec3
 * that the GLSL reads as uSway.
 */
#include "host/render/gl/GlSway.h"

#include "host/render/Mesh.h"
#include "host/render/MeshRenderer.h"

namespace host {

const char* const kSwayVertex = R"(
uniform vec3 uSway;
vec3 Sway(vec3 world, vec3 local, vec3 origin) {
  if (uSway.x <= 0.0) return world;
  float h = max(local.y - uSway.y, 0.0);
  float phase = origin.x * 0.8 + origin.z * 0.6;
  vec2 wind = vec2(sin(uSway.z * 1.7 + phase), 0.6 * sin(uSway.z * 1.3 + phase * 1.3));
  return world + vec3(wind.x, 0.0, wind.y) * (uSway.x * h * h);
}
)";

glm::vec3 SwayOf(const MeshRenderer& renderer, float time) {
  if (renderer.sway <= 0.0f) return glm::vec3(0.0f);
  const Mesh* asset = renderer.mesh.Get();
  // Without a mesh asset the base height falls back to -0.5.
  return {renderer.sway, asset ? asset->Bounds().min.y : -0.5f, time};
}

}  // namespace host
