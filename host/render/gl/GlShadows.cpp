/*
 * Draws the scene's depth as seen from the sun and from a few local lights, and supplies the GLSL
 * that looks those maps up. Render collects the casters once, fits and fills the maps, and stores
 * the matrix, offsets and light slots; Bind and SlotOf then only read that state, so they must
 * follow the Render of the same camera. The tile layout and face axes are written twice, in the
 * shader text and in Render, and must change together. Render leaves its last framebuffer and
 * viewport set and face culling off.
 */
#include "host/render/gl/GlShadows.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "host/platform/OpenGl.h"
#include <glm/gtc/matrix_transform.hpp>

#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/render/Camera.h"
#include "host/render/Light.h"
#include "host/render/MeshRenderer.h"
#include "host/render/RenderScene.h"
#include "host/render/gl/GlFrustum.h"
#include "host/render/gl/GlMeshCache.h"
#include "host/render/gl/GlProgram.h"
#include "host/render/gl/GlShadowMap.h"
#include "host/render/gl/GlSway.h"

namespace host {

namespace {

// (after kSwayVertex: swaying meshes cast the shadow of where they are drawn)
constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  world.xyz = Sway(world.xyz, aPosition, uModel[3].xyz);
  gl_Position = uViewProjection * world;
}
)";

// Nothing to compute: the depth test writes the rasterised depth, and the map has no colour to
// fill.
constexpr const char* kDepthFragment = R"(
precision highp float;
void main() {}
)";

// Local maps: kLocalLights rows of two tiles high, three faces wide.
constexpr int kAtlasColumns = 3;
// The shader has this layout as plain numbers: tiles of 1/3 by 1/4, two slots, and one vec4
// holding two depth pairs. Another kLocalLights needs all of them changed.
constexpr int kAtlasRows = GlShadows::kLocalLights * 2;

// The sun's map coordinates are linear across a triangle (an orthographic view), so the vertices
// work them out.
constexpr const char* kVertexPart = R"(
uniform mat4 uSunShadowMatrix;
uniform vec4 uSunShadowParams;  // x 1 when on, y a texel (uv), z normal offset (m), w fade start (m)
out vec3 vSunShadow;
void SunShadowCoordinates(vec3 world, vec3 normal) {
  vSunShadow = (uSunShadowMatrix * vec4(world + normalize(normal) * uSunShadowParams.z, 1.0)).xyz;
}
)";

// LocalShadow repeats by hand the projection Render uses for the face. For slot 2 and an offset of
// (-3, 1, 2), x is largest and negative, so face 1 is read: column 1 of row 2, origin (1/3, 1/2).
// Leaving out the normal offset, (z, y) / 3 gives (0.83, 0.67) within the tile, so uv is about
// (0.61, 0.67). The clamp by one texel keeps the filter from blending in the neighbouring tile,
// which belongs to another face or light.
constexpr const char* kLookups = R"(
uniform float uReceiveShadows;
uniform highp sampler2DShadow uSunShadowMap;
uniform vec4 uSunShadowParams;
in vec3 vSunShadow;
float SunShadow(float distance) {
  // One filtered lookup blends the comparisons of the four nearest texels: soft edges.
  float lit = texture(uSunShadowMap, vSunShadow);
  // Fades out towards the end of the map's reach.
  float weight = uSunShadowParams.x * uReceiveShadows *
                 clamp((distance - uSunShadowParams.w) / (uSunShadowParams.w * -0.15) + 1.0, 0.0, 1.0);
  return mix(1.0, lit, weight);
}
#if LOCAL_SHADOWS
uniform highp sampler2DShadow uLocalShadowMap;
uniform vec4 uLocalShadowDepth;  // per light: depth = x + y / distance along the face's axis (then z, w)
uniform vec2 uLocalShadowTexel;
// `slot` 1 or 2 (0: no map); `fromLight` the surface's offset from the light. Each face of a
// light's cube sees 90 degrees along one axis: the largest component of the offset picks it.
float LocalShadow(float slot, vec3 fromLight, vec3 n) {
  vec3 a = abs(fromLight);
  bool alongX = a.x >= a.y && a.x >= a.z, alongY = !alongX && a.y >= a.z;
  float axis = alongX ? a.x : (alongY ? a.y : a.z);
  float positive = (alongX ? fromLight.x : (alongY ? fromLight.y : fromLight.z)) > 0.0 ? 0.0 : 1.0;
  float face = (alongX ? 0.0 : (alongY ? 2.0 : 4.0)) + positive;
  vec3 d = fromLight + n * (0.02 * axis + 0.02);
  vec2 across = alongX ? d.zy : (alongY ? d.xz : d.xy);
  float light = slot > 1.5 ? 1.0 : 0.0;
  vec2 depth = light > 0.5 ? uLocalShadowDepth.zw : uLocalShadowDepth.xy;
  // The face's tile: three faces a row, two rows a light.
  vec2 tile = vec2(1.0 / 3.0, 1.0 / 4.0);
  float row = floor(face / 3.0);
  vec2 origin = vec2(face - row * 3.0, row + light * 2.0) * tile;
  vec2 uv = origin + (across / axis * 0.5 + 0.5) * tile;
  uv = clamp(uv, origin + uLocalShadowTexel, origin + tile - uLocalShadowTexel);
  float lit = texture(uLocalShadowMap, vec3(uv, (depth.x + depth.y / axis) * 0.5 + 0.5));
  return slot > 0.5 ? mix(1.0, lit, uReceiveShadows) : 1.0;
}
#endif
)";

// Maps clip space [-1, 1] to [0, 1] in every axis (texture coordinates and depth).
const glm::mat4 kClipToTexture =
    glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));

// An up direction that is not along `forward`.
glm::vec3 UpFor(const glm::vec3& forward) {
  // lookAtRH takes a cross product with the up vector, which vanishes when both are parallel. For
  // a unit vector, 0.99 switches to z within about 8 degrees of the vertical.
  return std::abs(forward.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
}

}  // namespace

// The sway source comes first because the depth shader calls Sway. Without localShadows, local_
// stays null, and Render and Bind skip the local maps.
GlShadows::GlShadows(GlMeshCache& meshes, bool localShadows) : meshes_(meshes) {
  depth_ = std::make_unique<GlProgram>("shadow depth", std::string(kSwayVertex) + kDepthVertex, kDepthFragment);
  sun_ = std::make_unique<GlShadowMap>(glm::ivec2(kSunMapSize));
  if (localShadows)
    local_ = std::make_unique<GlShadowMap>(glm::ivec2(kAtlasColumns * kLocalFaceSize, kAtlasRows * kLocalFaceSize));
}

GlShadows::~GlShadows() = default;

const char* GlShadows::VertexSource() { return kVertexPart; }

// The LOCAL_SHADOWS macro of the program that takes in this text decides whether LocalShadow is
// compiled.
const char* GlShadows::FragmentSource() { return kLookups; }

// Keeps raw pointers into the scene, so the list holds only while the scene is unchanged; each
// Render rebuilds it. Boxes are worked out once here because the sun and the local lights all test
// them. See-through materials cast nothing, and the layer is masked to 0..31 to keep the shift in
// range.
void GlShadows::GatherCasters(const RenderScene& scene, int cullingMask) {
  casters_.clear();
  for (const MeshRenderer* renderer : scene.MeshRenderers()) {
    if (!renderer->castShadows || renderer->material.color.a < 1.0f) continue;
    if (!(cullingMask & (1 << (renderer->GetOwner().layer & 31)))) continue;
    const MeshData* mesh = renderer->GetMeshData();
    if (mesh && !mesh->indices.empty()) casters_.push_back({renderer, mesh, renderer->WorldBounds()});
  }
}

// Needs depth_ in use and the target and viewport set by the caller. `lamp` is the object that
// owns the light: its own mesh would surround the light and darken everything, so it is left out.
// Returns the number of draw calls.
int GlShadows::DrawCasters(const std::vector<Caster>& casters, const glm::mat4& viewProjection, const SceneObject* lamp,
                           std::uint64_t frame, float time) {
  const FrustumPlanes planes = FrustumPlanesOf(viewProjection);
  depth_->Set("uViewProjection", viewProjection);
  int calls = 0;
  unsigned boundArray = 0;
  std::optional<glm::vec3> boundSway;
  for (const Caster& caster : casters) {
    const MeshRenderer& renderer = *caster.renderer;
    if (&renderer.GetOwner() == lamp || !BoxVisible(planes, caster.box)) continue;
    const GlMeshCache::Entry& entry = meshes_.Get(*caster.mesh, frame);
    if (entry.vertexArray != boundArray) glBindVertexArray(boundArray = entry.vertexArray);
    depth_->Set("uModel", renderer.GetTransform().LocalToWorld());
    // The empty optional differs from any sway, so the first mesh drawn sets the uniform even if
    // an earlier call left another value in it.
    if (const glm::vec3 sway = SwayOf(renderer, time); sway != boundSway) depth_->Set("uSway", *(boundSway = sway));
    glDrawElements(GL_TRIANGLES, entry.indexCount, GL_UNSIGNED_INT, nullptr);
    ++calls;
  }
  return calls;
}

int GlShadows::Render(const RenderScene& scene, const Camera& camera, float aspect, const Light* sun,
                      std::uint64_t frame, float time) {
  int calls = 0;
  depth_->Use();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);  // thin and open meshes cast from both sides
  glDisable(GL_BLEND);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the light, more on steep slopes, so that a lit surface does
  // not shadow itself through rounding.
  glPolygonOffset(1.5f, 4.0f);
  const Transform& eye = camera.GetTransform();
  const glm::vec3 eyePosition = eye.Position();
  GatherCasters(scene, camera.cullingMask);

  // The sun: a sphere around the first metres of the view, seen along the light, its centre moved
  // in whole texels so that edges do not crawl as the camera moves.
  sunOn_ = sun && sun->castShadows && sun->intensity > 0.0f;
  if (sunOn_) {
    const float reach = std::min(kSunDistance, camera.farClipPlane);
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView * 0.5f));
    const float spread = tanHalf * tanHalf * (1.0f + aspect * aspect);  // (far corner's offset / its distance)^2
    // The centre on the view axis that is equally far from the eye and the far corners: with reach
    // 40 and spread 0.25, along and radius are both 25. In wide views it would pass the far plane:
    // spread 1.44 gives 48.8, so the centre stops at 40 and the radius becomes 48, which still
    // takes in the eye.
    float along = reach * (1.0f + spread) * 0.5f;
    float radius = std::sqrt((reach - along) * (reach - along) + reach * reach * spread);
    if (along >= reach) {
      along = reach;
      radius = reach * std::sqrt(spread);
    }
    const glm::vec3 centre = eyePosition + eye.Forward() * along;
    const glm::vec3 direction = glm::normalize(sun->Direction());
    // Looks from the world's origin, not the camera, so the view only rotates and the texel grid
    // below stays fixed in the world while the camera moves.
    const glm::mat4 view = glm::lookAtRH(glm::vec3(0.0f), direction, UpFor(direction));
    glm::vec3 c = glm::vec3(view * glm::vec4(centre, 1.0f));
    const float texel = 2.0f * radius / sun_->Size().x;
    // With a texel of 0.05, for example, 3.13 becomes 3.10. The radius does not depend on where
    // the camera looks, so turning it keeps the texel size.
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    const float behind = 80.0f;  // casters up to this far beyond the sphere, towards the light
    // The view looks along -z, so distances are negated z: with c.z -100 and radius 48, near is
    // 100 - 48 - 80 = -28 and far 148. A negative near is valid in an orthographic projection.
    const glm::mat4 projection =
        glm::orthoRH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, -c.z - radius - behind, -c.z + radius);
    const glm::mat4 viewProjection = projection * view;
    // Only what can shade the part of the view that shows sun shadows: the view up to `reach`,
    // looked at along the light.
    FrustumPlanes shaded = FrustumPlanesOf(camera.ProjectionMatrix(aspect) * camera.ViewMatrix());
    // Keeps a point p while dot(forward, p - eye) is at most `reach`.
    shaded[5] = glm::vec4(-eye.Forward(), glm::dot(eye.Forward(), eyePosition) + reach);
    nearby_.clear();
    for (const Caster& caster : casters_)
      if (ShadowReaches(shaded, caster.box, direction)) nearby_.push_back(caster);
    sun_->Begin();
    calls += DrawCasters(nearby_, viewProjection, nullptr, frame, time);
    sunMatrix_ = kClipToTexture * viewProjection;
    // In metres: the lookup moves this far along the surface normal, 7.5 cm for a 5 cm texel, to
    // keep a surface out of its own shadow.
    sunOffset_ = texel * 1.5f;
  }

  // Local lights: the nearest in view that cast shadows, six faces of 90 degrees each.
  localLights_.fill(nullptr);
  // The slots were emptied just above, so a light that gets no map this time reads as slot 0.
  if (local_) {
    struct Candidate {
      const Light* light;
      float distance;
    };
    std::vector<Candidate> candidates;
    const FrustumPlanes view = FrustumPlanesOf(camera.ProjectionMatrix(aspect) * camera.ViewMatrix());
    for (const Light* light : scene.Lights()) {
      // A range no greater than kLocalNear would make far - near zero or negative in the depth
      // terms below.
      if (light->type == LightType::Directional || !light->castShadows || light->intensity <= 0.0f ||
          light->range <= kLocalNear)
        continue;
      const glm::vec3 at = light->GetTransform().Position();
      // Sorted by the distance to the edge of the light's reach, negative when the eye is inside:
      // a light 10 m away with range 12 (-2) comes before one 3 m away with range 4 (-1).
      if (SphereVisible(view, at, light->range))
        candidates.push_back({light, glm::length(at - eyePosition) - light->range});
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    bool begun = false;
    for (size_t slot = 0; slot < candidates.size() && slot < static_cast<size_t>(kLocalLights); ++slot) {
      const Light& light = *candidates[slot].light;
      // Begin clears the whole atlas, whatever the viewport, so a second call would wipe the first
      // light's faces.
      if (!begun) local_->Begin();
      begun = true;
      localLights_[slot] = &light;
      const glm::vec3 at = light.GetTransform().Position();
      const float near = kLocalNear, far = light.range;
      // Depth at distance d is depthScale + depthOffset / d, -1 at near and 1 at far. With near 1
      // and far 3 the terms are 2 and -3, so d = 2 gives 0.5.
      const float depthScale = (far + near) / (far - near), depthOffset = -2.0f * far * near / (far - near);
      localDepth_[slot] = glm::vec2(depthScale, depthOffset);
      // What lies beyond the light's reach shades nothing it lights.
      nearby_.clear();
      for (const Caster& caster : casters_)
        if (BoxTouchesSphere(caster.box, at, far)) nearby_.push_back(caster);
      for (int face = 0; face < 6; ++face) {
        // Clip space of the face, as the lookup reads it: x and y the two other axes (x before y
        // before z), w the distance along the face's axis.
        const int axis = face / 2;
        const float sign = face % 2 == 0 ? 1.0f : -1.0f;
        const int acrossX = axis == 0 ? 2 : 0, acrossY = axis == 1 ? 2 : 1;
        // For face 3 (-y) an offset of (1, -4, 2) gives x 1, y 2 and w 4, so it lands at (0.25,
        // 0.5). Some faces come out mirrored, which reverses their winding, so culling has to stay
        // off.
        glm::mat4 clip(0.0f);  // columns: the offset's x, y, z, 1
        clip[acrossX][0] = 1.0f;
        clip[acrossY][1] = 1.0f;
        clip[axis][2] = sign * depthScale;
        clip[3][2] = depthOffset;
        clip[axis][3] = sign;
        const int column = face % kAtlasColumns;
        // Face 4 of the second light goes to column 1, row 3. Clipping to the face's volume keeps
        // its triangles inside this tile.
        const int row = face / kAtlasColumns + static_cast<int>(slot) * 2;
        glViewport(column * kLocalFaceSize, row * kLocalFaceSize, kLocalFaceSize, kLocalFaceSize);
        calls += DrawCasters(nearby_, clip * glm::translate(glm::mat4(1.0f), -at), &light.GetOwner(), frame, time);
      }
    }
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
  return calls;
}

void GlShadows::Bind(GlProgram& program) const {
  program.Set("uSunShadowMap", kSunUnit);
  program.Set("uSunShadowMatrix", sunMatrix_);
  // With x at 0 SunShadow returns 1, so a matrix left from an earlier Render has no effect while
  // the sun casts nothing.
  program.Set("uSunShadowParams", glm::vec4(sunOn_ ? 1.0f : 0.0f, 1.0f / sun_->Size().x, sunOffset_, kSunDistance));
  glActiveTexture(GL_TEXTURE0 + kSunUnit);
  glBindTexture(GL_TEXTURE_2D, sun_->Texture());
  if (local_) {
    program.Set("uLocalShadowMap", kLocalUnit);
    program.Set("uLocalShadowTexel", glm::vec2(1.0f / local_->Size().x, 1.0f / local_->Size().y));
    program.Set("uLocalShadowDepth", glm::vec4(localDepth_[0], localDepth_[1]));
    glActiveTexture(GL_TEXTURE0 + kLocalUnit);
    glBindTexture(GL_TEXTURE_2D, local_->Texture());
  }
  // Leaves unit 0 active, so that later texture binds do not replace a shadow map.
  glActiveTexture(GL_TEXTURE0);
}

// The value for `slot` in LocalShadow: one more than the index, since 0 means no map. A null light
// also gives 0.
float GlShadows::SlotOf(const Light* light) const {
  for (size_t slot = 0; slot < localLights_.size(); ++slot)
    if (localLights_[slot] && localLights_[slot] == light) return static_cast<float>(slot + 1);
  return 0.0f;
}

}  // namespace host
