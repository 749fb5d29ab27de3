#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "host/render/OcclusionGrid.h"

namespace host {

class GlProgram;
class RenderScene;

// The OcclusionGrid of each frame as a texture, and its lookup in the lit shader: the ambient light
// of a point is scaled by AmbientOcclusion, 1 in the open, less by kPerMetre for each metre of cover
// over it, at least 1 - kStrength. Per pixel where there are shadow maps; per vertex at the lowest
// quality, which has none, and where SunOpen also keeps the sun out of sheltered places. Needs a
// current context for its whole life.
class GlOcclusionMap {
 public:
  static constexpr int kUnit = 6;  // texture unit
  static constexpr float kStrength = 0.5f;
  static constexpr float kPerMetre = 0.45f;  // the share of ambient light each metre of cover takes
  static constexpr float kRange = 12.0f;     // metres of cover the texture holds above the open ground

  GlOcclusionMap();
  GlOcclusionMap(const GlOcclusionMap&) = delete;
  GlOcclusionMap& operator=(const GlOcclusionMap&) = delete;
  ~GlOcclusionMap();

  // GLSL put before the lit shader that looks it up: `float AmbientOcclusion(vec3 world)` and
  // `float SunOpen(vec3 world, vec3 normal)`.
  static const char* LookupSource();

  // Builds the grid around `centre` and uploads it when it changed, into the other of two textures:
  // a software rasteriser may still be drawing the last frame with the one in use.
  void Update(const RenderScene& scene, glm::vec3 centre, int cullingMask);
  // Sets the lookup's uniforms on `program` (in use) and binds the texture to kUnit.
  void Bind(GlProgram& program) const;
  const OcclusionGrid& Grid() const { return grid_; }

 private:
  OcclusionGrid grid_;
  std::vector<std::uint8_t> texels_;
  std::vector<std::uint8_t> uploaded_;
  float base_ = 0.0f;  // the height of a texel's 0
  float uploadedBase_ = 0.0f;
  unsigned textures_[2] = {0, 0};
  int current_ = 0;
};

}  // namespace host
