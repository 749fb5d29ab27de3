/*
 * Supplies the material half of the lit shader as GLSL text and sets its uniforms.
 * SurfaceFeatures::Of() picks a variant, Defines() writes the matching #define lines, and
 * SetSurfaceUniforms() sets only uniforms which that variant declares. The vertex part hands on a
 * position and a normal from which the fragment part derives texture coordinates, so box-projected
 * and mesh coordinates share one path.
 */
#include "host/render/gl/GlSurfaceShader.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "host/render/Material.h"
#include "host/render/gl/GlProgram.h"

namespace host {

// With uBoxUv at 0 the normal is (0, 0, 1), so SurfaceUv() falls through to vBoxPosition.xy, which
// is uv * uTiling. Without TEXTURED the body is empty, so main() can call SurfaceVertex() in each
// variant.
const char* const kSurfaceVertex = R"(
#if TEXTURED
uniform vec3 uBoxScale;  // the object's world scale times the tiling
uniform int uBoxUv;      // 1: box-projected, 0: the mesh's coordinates times uTiling
uniform float uTiling;
out vec3 vBoxPosition;
out vec3 vBoxNormal;
#endif
// The mesh's own coordinates come as a box projection facing z, so the fragment shader has one
// formula and two values fewer to interpolate per pixel.
void SurfaceVertex(vec3 position, vec3 normal, vec2 uv) {
#if TEXTURED
  bool box = uBoxUv == 1;
  vBoxPosition = box ? position * uBoxScale : vec3(uv * uTiling, 0.0);
  vBoxNormal = box ? normal : vec3(0.0, 0.0, 1.0);
#endif
}
)";

// SurfaceNormal() divides both tangents by the longer one's length, which keeps their ratio under
// uneven tiling; the 1e-20 floor avoids dividing by zero where the coordinates are constant.
const char* const kSurfaceFragment = R"(
#if TEXTURED
in vec3 vBoxPosition;
in vec3 vBoxNormal;
uniform sampler2D uTexture;
// Box projection along the axis the surface faces most (in object space): v runs up on the sides.
vec2 SurfaceUv() {
  vec3 a = abs(vBoxNormal);
  return a.x > a.y && a.x > a.z ? vBoxPosition.zy : (a.y > a.z ? vBoxPosition.xz : vBoxPosition.xy);
}
// Images are stored top row first; v = 0 is the bottom of the picture.
vec2 ImageUv(vec2 uv) { return vec2(uv.x, 1.0 - uv.y); }
#endif
#if NORMAL_MAP
uniform sampler2D uNormalMap;
// The normal map's direction on a frame made of the screen-space derivatives of the position and
// the texture coordinates: meshes need no tangents, and mirrored or box-projected faces come out right.
vec3 SurfaceNormal(vec3 n, vec3 position, vec2 uv) {
  vec3 dp1 = dFdx(position);
  vec3 dp2 = dFdy(position);
  vec2 duv1 = dFdx(uv);
  vec2 duv2 = dFdy(uv);
  vec3 dp2perp = cross(dp2, n);
  vec3 dp1perp = cross(n, dp1);
  float orientation = dot(cross(dp1, dp2), n) < 0.0 ? -1.0 : 1.0;
  vec3 t = (dp2perp * duv1.x + dp1perp * duv2.x) * orientation;
  vec3 b = (dp2perp * duv1.y + dp1perp * duv2.y) * orientation;
  float scale = inversesqrt(max(max(dot(t, t), dot(b, b)), 1e-20));
  vec3 m = texture(uNormalMap, ImageUv(uv)).xyz * 2.0 - 1.0;
  return normalize(t * (m.x * scale) + b * (m.y * scale) + n * m.z);
}
#endif
#if SPECULAR
uniform vec2 uSpecular;  // x strength, y exponent
// Blinn-Phong: the light's highlight seen from toEye (both unit vectors away from the surface).
float Highlight(vec3 n, vec3 toLight, vec3 toEye) {
  float facing = dot(n, toLight) > 0.0 ? 1.0 : 0.0;
  return pow(max(dot(n, normalize(toLight + toEye)), 0.0), uSpecular.y) * uSpecular.x * facing;
}
#endif
)";

// Roughness below 1 is enough for the detailed variant: Of(false, false, 0.5) gives {true, true},
// Index() 2.
SurfaceFeatures SurfaceFeatures::Of(bool hasTexture, bool hasNormalMap, float roughness) {
  const bool detailed = hasNormalMap || roughness < 1.0f;
  return {hasTexture || detailed, detailed};
}

// TEXTURED follows `detailed` too, because the NORMAL_MAP code calls ImageUv(), which exists only
// under TEXTURED.
std::string SurfaceFeatures::Defines() const {
  const char* on = detailed ? "1" : "0";
  return std::string("#define TEXTURED ") + (textured || detailed ? "1" : "0") + "\n#define NORMAL_MAP " + on +
         "\n#define SPECULAR " + on + "\n";
}

void SetSurfaceUniforms(GlProgram& program, const SurfaceFeatures& features, const Material& material, bool primitive,
                        const glm::mat4& model) {
  if (features.textured || features.detailed) {
    const bool box = material.uvMode == UvMode::Box || (material.uvMode == UvMode::Auto && primitive);
    program.Set("uBoxUv", box ? 1 : 0);
    program.Set("uTiling", material.tiling);
    // The lengths of the matrix's first three columns are the world scale per axis. Multiplying it
    // in keeps texels the same size in the world when an object is stretched.
    const glm::vec3 scale(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                          glm::length(glm::vec3(model[2])));
    program.Set("uBoxScale", scale * material.tiling);
  }
  if (features.detailed) {
    // Smoother surfaces: a brighter, tighter highlight.
    const float smooth = 1.0f - std::clamp(material.roughness, 0.0f, 1.0f);
    // Roughness 0.5 gives a strength of 0.6 * 0.25 = 0.15 and an exponent of 4 + 92 * 0.25 = 27;
    // roughness 1 gives strength 0, no highlight.
    program.Set("uSpecular", glm::vec2(0.6f * smooth * smooth, 4.0f + 92.0f * smooth * smooth));
  }
}

}  // namespace host
