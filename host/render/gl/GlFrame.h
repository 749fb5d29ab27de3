#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "host/Color.h"

namespace host {

class GlProgram;
class Light;

// The values of one frame and camera that the renderer's passes share.
struct GlFrame {
  glm::ivec2 viewport{0};
  float time = 0.0f;
  glm::mat4 viewProjection{1.0f};
  glm::vec3 cameraPosition{0.0f};
  glm::vec3 cameraRight{1.0f, 0.0f, 0.0f};
  glm::vec3 cameraUp{0.0f, 1.0f, 0.0f};
  glm::vec3 sunDirection{0.0f, -1.0f, 0.0f};
  glm::vec3 sunColor{0.0f};
  int fogMode = 0;
  glm::vec3 fogParams{0.0f};
  glm::vec3 fogColor{0.0f};
  const Light* sun = nullptr;
  float encodeScale = 1.0f;  // see uEncodeScale
  glm::vec3 fogGlow{0.0f};   // see uFogGlow
};

// Sets the sun's and the fog's uniforms of `program` (in use) from the frame: the lit and the sky
// shaders share them.
void SetSunAndFog(GlProgram& program, const GlFrame& frame);

// An sRGB colour in linear light, as the shaders light with it (the gamma-2 curve of docs/render.md).
inline glm::vec3 Linear(const Color& c) { return {c.r * c.r, c.g * c.g, c.b * c.b}; }

}  // namespace host
