/*
 * Turns a grid of cover heights into a texture of one byte a cell and supplies the GLSL that reads
 * it back as metres of cover. Update rebuilds the grid and uploads a changed result; Bind then
 * gives a program the texture with the origin, scale and base height that undo the encoding. Both
 * sides must agree: a height is written as (height - base_) / kRange and read as texel * kRange +
 * base_. Update therefore comes before the Bind calls that draw with its result.
 */
#include "host/render/gl/GlOcclusionMap.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/platform/OpenGl.h"
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "host/render/gl/GlProgram.h"
#include "host/render/gl/GlTextureSetup.h"

namespace host {

namespace {

// VERTEX_OCCLUSION must be defined ahead of this text. With the class's constants, 1 m of cover
// leaves 1 - 0.45 = 0.55 of the ambient light, and from about 1.1 m on the floor of 0.5 holds.
// SunOpen reaches full shade at two thirds of a metre.
constexpr const char* kLookup = R"(
uniform highp sampler2D uOcclusionMap;
uniform vec4 uOcclusionParams;  // xy world x and z of the map's corner, z 1 / its size, w its lowest height
uniform vec3 uOcclusionStrength;  // x the share a metre of cover takes, y the most taken, z metres of a texel's 1
uniform float uOcclusionCells;    // texels along a side
// Metres of cover over the world point, 0 beyond the map's edge; `built` is 0 where only the open
// ground's fill (a height below the camera) is under it.
float CoverOver(vec3 world, out float built) {
  vec2 uv = (world.xz - uOcclusionParams.xy) * uOcclusionParams.z;
#if VERTEX_OCCLUSION
  // Per vertex the cell under the point: a software rasteriser filters vertex lookups slowly, and
  // the grid is smooth already.
  float height = texelFetch(uOcclusionMap, clamp(ivec2(floor(uv * uOcclusionCells)), ivec2(0), ivec2(int(uOcclusionCells) - 1)), 0).r;
#else
  float height = texture(uOcclusionMap, uv).r;
#endif
  built = step(0.5 / 255.0, height);
  vec2 inside = step(vec2(0.0), uv) * step(uv, vec2(1.0));
  return max(height * uOcclusionStrength.z + uOcclusionParams.w - world.y, 0.0) * inside.x * inside.y;
}
float AmbientOcclusion(vec3 world) {
  float built;
  return 1.0 - min(CoverOver(world, built) * uOcclusionStrength.x, uOcclusionStrength.y);
}
// Without sun shadows: the share of sunlight a surface gets, from what is built over a spot a step
// out along its normal, so that floors under a roof are shaded while the outer faces of walls stay lit.
float SunOpen(vec3 world, vec3 normal) {
  float built;
  float cover = CoverOver(world + normal * 0.75, built);
  return 1.0 - clamp(cover * 1.5 * built, 0.0, 1.0);
}
)";

}  // namespace

GlOcclusionMap::GlOcclusionMap() {
  for (unsigned& texture : textures_)
    texture = CreateTargetTexture(GL_R8, glm::ivec2(OcclusionGrid::kCells), GL_RED, GL_UNSIGNED_BYTE, GL_LINEAR);
}

GlOcclusionMap::~GlOcclusionMap() { glDeleteTextures(2, textures_); }

const char* GlOcclusionMap::LookupSource() { return kLookup; }

void GlOcclusionMap::Update(const RenderScene& scene, glm::vec3 centre, int cullingMask) {
  grid_.Build(scene, centre, cullingMask);
  // Eight bits a cell over kRange metres from the open ground: a few centimetres a step.
  base_ = centre.y - OcclusionGrid::kOpenBelow;
  const std::vector<float>& heights = grid_.Heights();
  texels_.resize(heights.size());
  // The added 0.5 rounds to the nearest step: 6 m above base_ becomes 0.5 * 255 + 0.5 = 128.
  // Heights outside the range end up as 0 or 255.
  for (size_t i = 0; i < heights.size(); ++i)
    texels_[i] = static_cast<std::uint8_t>(std::clamp((heights[i] - base_) / kRange, 0.0f, 1.0f) * 255.0f + 0.5f);
  // The origin may have moved although the bytes are equal; Bind reads it from grid_, so it stays
  // right without an upload.
  if (texels_ == uploaded_ && base_ == uploadedBase_) return;
  uploaded_ = texels_;
  uploadedBase_ = base_;
  current_ ^= 1;
  glBindTexture(GL_TEXTURE_2D, textures_[current_]);
  // Rows are kCells bytes without padding; the default alignment of 4 would misread them if kCells
  // were not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, OcclusionGrid::kCells, OcclusionGrid::kCells, GL_RED, GL_UNSIGNED_BYTE,
                  texels_.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void GlOcclusionMap::Bind(GlProgram& program) const {
  program.Set("uOcclusionMap", kUnit);
  program.Set("uOcclusionParams",
              glm::vec4(grid_.Origin(), 1.0f / (OcclusionGrid::kCells * OcclusionGrid::kCellSize), base_));
  program.Set("uOcclusionStrength", glm::vec3(kPerMetre, kStrength, kRange));
  program.Set("uOcclusionCells", static_cast<float>(OcclusionGrid::kCells));
  // Unit 0 is made active again so that later texture binds don't land on kUnit.
  glActiveTexture(GL_TEXTURE0 + kUnit);
  glBindTexture(GL_TEXTURE_2D, textures_[current_]);
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace host
