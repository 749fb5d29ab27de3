#include "host/render/gl/GlMeshPass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "host/platform/OpenGl.h"
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/mat4x4.hpp>

#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/render/Camera.h"
#include "host/render/Light.h"
#include "host/render/MeshRenderer.h"
#include "host/render/RenderScene.h"
#include "host/render/RenderSettings.h"
#include "host/render/gl/GlFrame.h"
#include "host/render/gl/GlMeshCache.h"
#include "host/render/gl/GlOcclusionMap.h"
#include "host/render/gl/GlProgram.h"
#include "host/render/gl/GlShadows.h"
#include "host/render/gl/GlSurfaceShader.h"
#include "host/render/gl/GlSway.h"
#include "host/render/gl/GlTextureCache.h"

namespace host {

bool GlMeshPass::LightSet::operator==(const LightSet& other) const {
  return count == other.count && std::equal(lights.begin(), lights.begin() + count, other.lights.begin());
}

GlMeshPass::GlMeshPass(Tools tools, const RenderScene& scene, const RenderSettings& settings, const GlFrame& frame)
    : tools_(std::move(tools)), settings_(settings), frame_(frame), frustum_(FrustumPlanesOf(frame.viewProjection)) {
  ChooseLights(scene);
  localShadows_ = tools_.shadows && tools_.shadows->LocalShadows();
  UseLit(SurfaceFeatures{}, false);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // our front faces wind clockwise, and clip space keeps the handedness
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);

  for (int unit : {kNormalTextureUnit, kColorTextureUnit}) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  const unsigned surfaceSampler = tools_.textures.SurfaceSampler();
  glBindSampler(kColorTextureUnit, surfaceSampler);
  glBindSampler(kNormalTextureUnit, surfaceSampler);
}

// Local lights nearest the camera (by the distance to the edge of their reach), of those in view.
void GlMeshPass::ChooseLights(const RenderScene& scene) {
  struct Local {
    const Light* light;
    float score;
  };
  std::vector<Local> locals;
  for (const Light* light : scene.Lights())
    if (light->type != LightType::Directional && light->intensity > 0.0f && light->range > 0.0f &&
        SphereVisible(frustum_, light->GetTransform().Position(), light->range))  // else it lights nothing in view
      locals.push_back({light, glm::length(light->GetTransform().Position() - frame_.cameraPosition) - light->range});
  std::sort(locals.begin(), locals.end(), [](const Local& a, const Local& b) { return a.score < b.score; });
  for (const Local& local : locals) {
    const Light& light = *local.light;
    // The cone's edge as the shader reads it: smoothstep(c0, c0 + 0.2 (1 - c0), c) of the cosine c to
    // the axis is t * t * (3 - 2 t) with t = clamp(dot(-l, xyz) + w), xyz the axis times 1 / (0.2 (1 -
    // c0)); a point light's (0, 0, 0, 1) gives t = 1.
    glm::vec4 cone(0.0f, 0.0f, 0.0f, 1.0f);
    if (light.type == LightType::Spot) {
      const float edge = std::cos(glm::radians(light.spotAngle * 0.5f));
      const float scale = 1.0f / std::max(0.2f * (1.0f - edge), 1e-4f);
      cone = glm::vec4(light.Direction() * scale, -edge * scale);
    }
    lights_.push_back(
        {glm::vec4(light.GetTransform().Position(), light.range),  // w: 1 / range^2 when bound
         glm::vec4(Linear(light.color) * light.intensity, tools_.shadows ? tools_.shadows->SlotOf(&light) : 0.0f),
         cone});
  }
  tools_.stats.lights = static_cast<int>(lights_.size()) + (glm::length(frame_.sunColor) > 0.0f ? 1 : 0);
}

// The nearest lights whose reach touches the box, at most kMaxLights.
GlMeshPass::LightSet GlMeshPass::LightsFor(const MeshBounds& box) const {
  LightSet set;
  for (size_t i = 0; i < lights_.size() && set.count < GlRenderer::kMaxLights; ++i) {
    glm::vec3 centre(lights_[i].position);
    glm::vec3 nearest = glm::clamp(centre, box.min, box.max);
    float reach = lights_[i].position.w;
    if (glm::dot(nearest - centre, nearest - centre) < reach * reach) set.lights[set.count++] = static_cast<int>(i);
  }
  return set;
}

void GlMeshPass::BindLights(const LightSet& set) {
  if (bound_ == set) return;
  for (int k = 0; k < set.count; ++k) {
    const LightValues& source = lights_[set.lights[k]];
    positions_[k] = source.position;
    positions_[k].w = 1.0f / (positions_[k].w * positions_[k].w);
    colors_[k] = source.color;
    spots_[k] = source.spot;
  }
  current_->Set("uLightCount", set.count);
  if (set.count > 0) {
    current_->SetArray("uLightPosition", positions_.data(), set.count);
    current_->SetArray("uLightColor", colors_.data(), set.count);
    current_->SetArray("uLightSpot", spots_.data(), set.count);
  }
  bound_ = set;
}

void GlMeshPass::UseLit(const SurfaceFeatures& features, bool localShadows) {
  GlProgram& lit = tools_.litProgram(features, localShadows);
  if (&lit == current_) return;
  lit.Use();
  current_ = &lit;
  bound_.reset();  // the other program's lights are not this one's
  swayBound_.reset();
  if (std::find(prepared_.begin(), prepared_.end(), &lit) != prepared_.end()) return;
  prepared_.push_back(&lit);
  PrepareLit(lit);
}

// A lit variant gets this camera's values (and the shadow maps') when it is first used in the pass.
void GlMeshPass::PrepareLit(GlProgram& lit) {
  lit.Set("uViewProjection", frame_.viewProjection);
  lit.Set("uCameraPosition", frame_.cameraPosition);
  lit.Set("uAmbient", Linear(settings_.ambientLight));
  SetSunAndFog(lit, frame_);
  if (tools_.shadows) tools_.shadows->Bind(lit);
  if (tools_.occlusion) tools_.occlusion->Bind(lit);
}

void GlMeshPass::BindTexture(int unit, unsigned id) {
  if (boundTextures_[static_cast<size_t>(unit)] == id) return;
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, boundTextures_[static_cast<size_t>(unit)] = id);
}

void GlMeshPass::Gather(const Camera& camera, const RenderScene& scene, std::vector<GlDrawItem>& opaque,
                        std::vector<GlDrawItem>& blended) const {
  opaque.clear();
  blended.clear();
  for (const MeshRenderer* renderer : scene.MeshRenderers()) {
    if (!(camera.cullingMask & (1 << (renderer->GetOwner().layer & 31)))) continue;
    const MeshData* mesh = renderer->GetMeshData();
    if (!mesh || mesh->indices.empty()) continue;
    const MeshBounds box = renderer->WorldBounds();
    if (!BoxVisible(frustum_, box)) continue;
    if (renderer->material.color.a < 1.0f) {
      blended.push_back(
          {renderer, mesh, box, glm::length(renderer->GetTransform().Position() - frame_.cameraPosition)});
      continue;
    }
    // Distance to the box's nearest point: drawing near things first lets the depth test skip
    // shading what they hide. (The depth along the view would put the ground and the walls around
    // the camera first, and they hide little of what stands on them.)
    const float nearest = glm::length(glm::clamp(frame_.cameraPosition, box.min, box.max) - frame_.cameraPosition);
    opaque.push_back({renderer, mesh, box, nearest});
  }
  std::sort(opaque.begin(), opaque.end(),
            [](const GlDrawItem& a, const GlDrawItem& b) { return a.distance < b.distance; });
  std::sort(blended.begin(), blended.end(),
            [](const GlDrawItem& a, const GlDrawItem& b) { return a.distance > b.distance; });
}

void GlMeshPass::DrawOpaque(const std::vector<GlDrawItem>& opaque) {
  for (size_t i = 0; i < opaque.size(); ++i) {
    Draw(opaque[i]);
    // A software rasteriser starts shading what it has been given at a flush while this thread
    // goes on preparing the rest, instead of doing all of one and then all of the other.
    if (tools_.software && (i + 1) % GlRenderer::kFlushEvery == 0) glFlush();
  }
}

void GlMeshPass::Resume() {
  current_->Use();
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  boundVertexArray_ = 0;
}

void GlMeshPass::DrawBlended(const std::vector<GlDrawItem>& blended) {
  if (blended.empty()) return;
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const GlDrawItem& item : blended) Draw(item);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlMeshPass::Finish() {
  BindTexture(kNormalTextureUnit, 0);
  BindTexture(kColorTextureUnit, 0);
  glActiveTexture(GL_TEXTURE0);  // as the UI drawing expects
  glBindSampler(kColorTextureUnit, 0);
  glBindSampler(kNormalTextureUnit, 0);
}

void GlMeshPass::DrawElements(int firstIndex, int indexCount) {
  glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<std::uintptr_t>(firstIndex) * sizeof(std::uint32_t)));
  ++tools_.stats.drawCalls;
  tools_.stats.triangles += indexCount / 3;
}

void GlMeshPass::Draw(const GlDrawItem& item) {
  const MeshRenderer& renderer = *item.renderer;
  const Material& material = renderer.material;
  GlTextureCache& textures = tools_.textures;
  const GlTextureCache::Texture* texture = material.texture.empty() ? nullptr : textures.Get(material.texture);
  const GlTextureCache::Texture* normals = material.normalMap.empty() ? nullptr : textures.Get(material.normalMap);
  const SurfaceFeatures features = SurfaceFeatures::Of(texture != nullptr, normals != nullptr, material.roughness);
  if (features.detailed) {
    if (!texture) texture = &textures.White();
    if (!normals) normals = &textures.FlatNormal();
  }
  const LightSet whole = LightsFor(item.box);
  const glm::mat4 model = renderer.GetTransform().LocalToWorld();
  // The program for the material and a set of lights (with the local shadow lookups only when one
  // of them has a map: its slot is in its colour's w), given this mesh's values when it first draws
  // with it; then the lights.
  GlProgram* itemProgram = nullptr;
  auto prepare = [&](const LightSet& set) {
    bool shadowedLight = false;
    for (int k = 0; k < set.count && localShadows_; ++k)
      shadowedLight = shadowedLight || lights_[set.lights[k]].color.w > 0.0f;
    UseLit(features, shadowedLight);
    if (current_ != itemProgram) {
      itemProgram = current_;
      GlProgram& lit = *current_;
      lit.Set("uModel", model);
      lit.Set("uNormalMatrix", glm::inverseTranspose(glm::mat3(model)));
      if (const glm::vec3 sway = SwayOf(renderer, frame_.time); sway != swayBound_)
        lit.Set("uSway", *(swayBound_ = sway));
      lit.Set("uColor", glm::vec4(Linear(material.color), material.color.a));
      lit.Set("uEmission", Linear(material.emissionColor));
      SetSurfaceUniforms(lit, features, material, !renderer.mesh, model);
      if (tools_.shadows) lit.Set("uReceiveShadows", renderer.receiveShadows ? 1.0f : 0.0f);
    }
    BindLights(set);
  };
  if (texture) BindTexture(kColorTextureUnit, texture->id);
  if (normals) BindTexture(kNormalTextureUnit, normals->id);
  const GlMeshCache::Entry& entry = tools_.meshes.Get(*item.mesh, tools_.frameNumber);
  if (entry.vertexArray != boundVertexArray_) glBindVertexArray(boundVertexArray_ = entry.vertexArray);
  ++tools_.stats.meshes;
  const glm::vec3 extent = item.box.Size();
  if (entry.parts.empty() || whole.count < 2 ||
      std::max({extent.x, extent.y, extent.z}) < GlRenderer::kPartedMeshSize) {
    prepare(whole);
    DrawElements(0, entry.indexCount);
    return;
  }
  // A large mesh under several lights: each part gets only the lights that reach it (every pixel
  // pays for each light it is given), parts out of view are skipped, and neighbours in the index
  // order with the same lights are drawn together.
  int runFirst = 0, runCount = 0;
  LightSet runLights;
  for (const GlMeshCache::Part& part : entry.parts) {
    const MeshBounds box = part.box.Transformed(model);
    if (!BoxVisible(frustum_, box)) continue;
    const LightSet partLights = LightsFor(box);
    if (runCount > 0 && part.firstIndex == runFirst + runCount && partLights == runLights) {
      runCount += part.indexCount;
      continue;
    }
    if (runCount > 0) {
      prepare(runLights);
      DrawElements(runFirst, runCount);
    }
    runFirst = part.firstIndex;
    runCount = part.indexCount;
    runLights = partLights;
  }
  if (runCount > 0) {
    prepare(runLights);
    DrawElements(runFirst, runCount);
  }
}

}  // namespace host
