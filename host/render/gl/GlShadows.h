#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "host/render/MeshData.h"

namespace host {

class Camera;
class GlMeshCache;
class GlProgram;
class GlShadowMap;
class Light;
class MeshRenderer;
class RenderScene;
class SceneObject;

// The shadow maps of a frame: the sun's or moon's (one orthographic map fitted around the first
// kSunDistance metres of the view, steady as the camera turns) and, when local shadows are on, cube
// maps at low resolution for the kLocalLights shadow-casting point and spot lights nearest the
// camera (six faces each in one atlas). Mesh renderers with `castShadows` (and opaque materials)
// cast, except those on a local light's own object and those nearer it than kLocalNear (its lamp);
// the lookups soften the edges by percentage-closer filtering. Needs a current context.
class GlShadows {
 public:
  static constexpr int kSunMapSize = 1024;
  static constexpr float kSunDistance = 30.0f;  // metres of the view that get sun shadows
  static constexpr int kLocalLights = 2;
  static constexpr int kLocalFaceSize = 128;
  static constexpr float kLocalNear = 0.3f;  // nearer than this to a light casts no shadow (its own lamp)
  // Texture units of the maps (the low units are the materials').
  static constexpr int kSunUnit = 4;
  static constexpr int kLocalUnit = 5;

  // `meshes` must outlive this. Throws std::runtime_error when the driver has no depth textures.
  GlShadows(GlMeshCache& meshes, bool localShadows);
  GlShadows(const GlShadows&) = delete;
  GlShadows& operator=(const GlShadows&) = delete;
  ~GlShadows();

  // GLSL put before the lit vertex shader: `void SunShadowCoordinates(vec3 world, vec3 normal)`.
  static const char* VertexSource();
  // GLSL put before the lit fragment shader: `float SunShadow(float distance from the camera)` (1
  // lit, 0 in shadow) and, with local shadows, `float LocalShadow(float slot, vec3 fromLight, vec3
  // n)`; `uReceiveShadows` (0 or 1) scales both.
  static const char* FragmentSource();

  // Draws the maps for `camera` (viewport aspect `aspect`) at `time` seconds (the sway of the
  // casters): the sun's when `sun` casts shadows, and the local lights'. Leaves the framebuffer, viewport and
  // depth state to the caller. Returns the draw calls made.
  int Render(const RenderScene& scene, const Camera& camera, float aspect, const Light* sun, std::uint64_t frame,
             float time);
  // Sets the lookups' uniforms on `program` (in use) and binds the maps to their units.
  void Bind(GlProgram& program) const;
  // The shader's slot of a light (1 to kLocalLights) when it has a map this frame, else 0.
  float SlotOf(const Light* light) const;
  bool LocalShadows() const { return local_ != nullptr; }

 private:
  struct Caster {
    const MeshRenderer* renderer;
    const MeshData* mesh;
    MeshBounds box;  // in the world
  };
  // The frame's shadow casters (opaque, `castShadows`, in the camera's layers) into casters_.
  void GatherCasters(const RenderScene& scene, int cullingMask);
  // Draws the depth of those of `casters` in view of `viewProjection`, except the meshes of `lamp`
  // (the body of the light the map is for: a flame, a bulb).
  int DrawCasters(const std::vector<Caster>& casters, const glm::mat4& viewProjection, const SceneObject* lamp,
                  std::uint64_t frame, float time);

  GlMeshCache& meshes_;
  std::unique_ptr<GlProgram> depth_;
  std::unique_ptr<GlShadowMap> sun_;
  std::unique_ptr<GlShadowMap> local_;
  bool sunOn_ = false;
  glm::mat4 sunMatrix_{1.0f};  // world to the map's [0, 1] cube
  float sunOffset_ = 0.0f;     // normal offset of the lookups, metres
  std::array<const Light*, kLocalLights> localLights_{};
  std::array<glm::vec2, kLocalLights> localDepth_{};  // the lookup's depth terms of each light
  std::vector<Caster> casters_;                       // kept between frames to reuse their memory
  std::vector<Caster> nearby_;                        // those that may shade what one map is for
};

}  // namespace host
