#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "host/render/MeshData.h"
#include "host/render/gl/GlFrustum.h"
#include "host/render/gl/GlRenderer.h"

namespace host {

class Camera;
class GlMeshCache;
class GlOcclusionMap;
class GlProgram;
class GlShadows;
class GlTextureCache;
class MeshRenderer;
class RenderScene;
class RenderSettings;
struct GlFrame;
struct SurfaceFeatures;

// A mesh to draw: opaque ones by the distance to their nearest point, blended ones by distance.
struct GlDrawItem {
  const MeshRenderer* renderer;
  const MeshData* mesh;
  MeshBounds box;
  float distance;
};

// One camera's meshes: the local lights in view, each mesh (or each part of a large one) lit by the
// nearest of them that reach it, and what is bound (program, lights, sway, textures, vertex array)
// kept so that only changes reach GL. Drawn in steps: Gather, DrawOpaque, (the sky, then Resume),
// DrawBlended, Finish.
class GlMeshPass {
 public:
  // What the pass draws with, from the renderer.
  struct Tools {
    GlTextureCache& textures;
    GlMeshCache& meshes;
    GlShadows* shadows;  // null without shadows
    GlOcclusionMap* occlusion;
    std::function<GlProgram&(const SurfaceFeatures&, bool localShadows)> litProgram;
    RenderStats& stats;
    std::uint64_t frameNumber;
    bool software;  // flush every GlRenderer::kFlushEvery opaque meshes
  };

  // Picks the lights, makes the plain lit program current and sets the depth and culling state.
  GlMeshPass(Tools tools, const RenderScene& scene, const RenderSettings& settings, const GlFrame& frame);

  // The camera's visible meshes into `opaque` (nearest first) and `blended` (farthest first).
  void Gather(const Camera& camera, const RenderScene& scene, std::vector<GlDrawItem>& opaque,
              std::vector<GlDrawItem>& blended) const;
  void DrawOpaque(const std::vector<GlDrawItem>& opaque);
  // After something else drew in between (the sky): its program and state again.
  void Resume();
  void DrawBlended(const std::vector<GlDrawItem>& blended);
  // Unbinds the textures and samplers, as the UI drawing expects.
  void Finish();

 private:
  struct LightValues {
    glm::vec4 position, color, spot;  // position's w: the range; colour's w: the shadow slot; spot: the cone
  };
  struct LightSet {
    int count = 0;
    std::array<int, GlRenderer::kMaxLights> lights{};
    bool operator==(const LightSet& other) const;
  };

  void ChooseLights(const RenderScene& scene);
  LightSet LightsFor(const MeshBounds& box) const;
  void BindLights(const LightSet& set);
  void UseLit(const SurfaceFeatures& features, bool localShadows);
  void PrepareLit(GlProgram& lit);
  void BindTexture(int unit, unsigned id);
  void Draw(const GlDrawItem& item);
  void DrawElements(int firstIndex, int indexCount);

  Tools tools_;
  const RenderSettings& settings_;
  const GlFrame& frame_;
  FrustumPlanes frustum_;
  bool localShadows_ = false;
  std::vector<LightValues> lights_;
  std::array<glm::vec4, GlRenderer::kMaxLights> positions_{}, colors_{}, spots_{};
  GlProgram* current_ = nullptr;            // the lit program in use; the lights are bound to it
  std::optional<LightSet> bound_;           // the lights `current_` has
  std::optional<glm::vec3> swayBound_;      // the sway `current_` has
  std::vector<const GlProgram*> prepared_;  // the lit programs given this camera's values
  unsigned boundVertexArray_ = 0;
  std::array<unsigned, 2> boundTextures_{};  // by texture unit
};

}  // namespace host
