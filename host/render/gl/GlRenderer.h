#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "host/render/RenderQuality.h"

namespace host {

class Camera;
class GlMeshCache;
class GlOcclusionMap;
class GlPostProcess;
class GlProgram;
class GlShadows;
class GlTextureCache;
class RenderScene;
class RenderSettings;
struct GlDrawItem;
struct GlFrame;
struct SurfaceFeatures;

// What the last frame drew.
struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  int meshes = 0;
  long long triangles = 0;
  int lights = 0;  // directional and local lights used
  int particles = 0;
};

// Our forward renderer on OpenGL 3.3 core: for every enabled camera by depth, its clear, the opaque
// mesh renderers (nearest first, by the distance to their box) lit by the sun or moon (the brightest
// directional light), the ambient colour and, per mesh, up to kMaxLights point and spot lights whose range
// reaches it and the view (nearest the camera first), then the sky where no mesh was drawn, blended meshes
// back to front and the particles, all in the fog of the RenderSettings. Scenes are drawn into a multisampled
// target and resolved into the window (anti-aliasing), except on software renderers (llvmpipe), where that
// costs twice the frame; there the renderer also flushes every kFlushEvery opaque meshes, so shading runs
// alongside. Colours of materials, lights, ambient and fog are taken as sRGB, lit in linear light and written
// back as sRGB (with the gamma-2 curve, see docs/render.md). From quality medium up (SetQuality) shadow maps
// are drawn first and the scene goes through the post-processing pass into the window. Needs a current
// context for its whole life.
class GlRenderer {
 public:
  static constexpr int kMaxLights = 8;
  // Meshes at least this long (metres, any side) under two lights or more are lit and culled by
  // parts (see GlMeshCache::Part).
  static constexpr float kPartedMeshSize = 8.0f;
  // On software renderers, opaque meshes drawn between flushes (see Draw).
  static constexpr size_t kFlushEvery = 40;
  // From medium up, the fog looking towards the sun or moon takes this much of its light.
  static constexpr float kFogGlow = 0.35f;

  // Compiles the shaders; throws std::runtime_error naming the shader on a compile or link error.
  // Textures are read from `contentDir`; problems with them go to `warn`.
  // `msaaSamples` 0 turns anti-aliasing off; it is also off on software renderers.
  explicit GlRenderer(std::filesystem::path contentDir, std::function<void(const std::string&)> warn = {},
                      int msaaSamples = 4);
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;
  ~GlRenderer();

  // Draws a frame of `scene` into the current framebuffer of `viewport` pixels at `time` seconds
  // (the stars' twinkle). Without a camera it clears to black.
  void Draw(const RenderScene& scene, const RenderSettings& settings, glm::ivec2 viewport, float time);
  const RenderStats& Stats() const { return stats_; }
  // Samples per pixel of the scene's target (0: drawn straight into the window).
  int MsaaSamples() const { return msaaSamples_; }
  // Whether the context draws in software (Mesa's llvmpipe or softpipe, see IsSoftwareRendererName).
  static bool IsSoftwareRenderer();
  // The context's GL_RENDERER string.
  static std::string RendererName();
  // Low (the start) draws without shadows and post-processing; medium adds the sun's or moon's
  // shadows, ambient occlusion (GlOcclusionMap), the fog's glow towards the sun or moon and the
  // post-processing pass (GlPostProcess), high the lantern's and the fires' shadows (GlShadows). Compiles the
  // lit shaders of the level; a level the driver cannot draw falls back to low with a warning.
  void SetQuality(RenderQuality quality);
  RenderQuality Quality() const { return quality_; }
  // The player's brightness, a gamma curve applied in the final pass (1: none; the low level then
  // adds a pass of its own only while it is not 1).
  void SetBrightness(float gamma);
  float Brightness() const { return brightness_; }
  // Textures shared with the UI drawing.
  GlTextureCache& Textures() { return *textures_; }

  // Throws std::runtime_error naming `where` and the pending OpenGL errors, if there are any.
  static void CheckErrors(const char* where);

 private:
  // One camera: its values, its clear, its meshes (GlMeshPass) with the sky between the opaque and
  // the blended ones, its particles.
  void DrawCamera(const Camera& camera, const RenderScene& scene, const RenderSettings& settings, GlFrame& frame);
  static void SetCameraValues(const Camera& camera, GlFrame& frame);
  // Clears as the camera asks; true when the sky is to be drawn where no mesh is.
  static bool Clear(const Camera& camera, const RenderSettings& settings, const GlFrame& frame);
  void DrawSky(const Camera& camera, const RenderSettings& settings, GlFrame& frame);
  // The day's or the night's sky: programs of their own, as a software rasteriser would run both
  // sides of a branch between them. The day's is compiled at start, the night's when first drawn.
  GlProgram& SkyProgram(bool night);
  void DrawParticles(const RenderScene& scene, GlFrame& frame);
  // Makes the multisampled target `size` big; false (and no more anti-aliasing) when the driver refuses.
  bool PrepareTarget(glm::ivec2 size);
  void FreeTarget();
  // The lit program with these material features, with or without the local shadow lookups (high
  // only), for the current quality; compiled on first use.
  GlProgram& LitProgram(const SurfaceFeatures& features, bool localShadows = false);

  std::unique_ptr<GlTextureCache> textures_;
  std::unique_ptr<GlMeshCache> meshes_;
  // By SurfaceFeatures::Index(), then the same with local shadow lookups (see LitProgram).
  std::array<std::unique_ptr<GlProgram>, 6> lit_;
  std::array<std::unique_ptr<GlProgram>, 2> skies_;  // the day's and the night's
  std::unique_ptr<GlProgram> particle_;
  RenderQuality quality_ = RenderQuality::Low;
  float brightness_ = 1.0f;
  void FollowBrightness();
  std::unique_ptr<GlShadows> shadows_;         // medium and high
  std::unique_ptr<GlPostProcess> post_;        // medium and high
  std::unique_ptr<GlOcclusionMap> occlusion_;  // medium and high
  unsigned emptyVertexArray_ = 0;
  unsigned particleArray_ = 0;
  unsigned particleBuffer_ = 0;
  int msaaSamples_ = 0;
  bool software_ = false;
  bool resolveDepth_ = true;  // false once the window refused the scene's depth
  unsigned targetFramebuffer_ = 0;
  unsigned targetColor_ = 0;
  unsigned targetDepth_ = 0;
  glm::ivec2 targetSize_{0};
  std::function<void(const std::string&)> warn_;
  std::uint64_t frameNumber_ = 0;
  // Meshes of the camera being drawn, kept between frames to reuse their memory.
  std::vector<GlDrawItem> opaque_;
  std::vector<GlDrawItem> blended_;
  RenderStats stats_;
};

}  // namespace host
