#pragma once

#include <vector>

namespace host {

class Camera;
class Engine;
class Light;
class MeshRenderer;
class ParticleSystem;
class TextMesh;

// What there is to draw: every enabled camera, mesh renderer, light, particle system and world-space
// text mesh of one engine, in the order they were enabled. Components add themselves when enabled and
// leave when disabled, so the renderer never walks the object list. Owned by whoever runs the game
// (made before the engine, destroyed after it); the pointers are valid until the component leaves.
class RenderScene {
 public:
  // Joins `engine`: reachable as engine.FindService<RenderScene>().
  void Attach(Engine& engine);

  const std::vector<Camera*>& Cameras() const { return cameras_; }
  // Cameras in drawing order: lower depth first, ties in the order they were enabled.
  std::vector<Camera*> CamerasByDepth() const;
  const std::vector<MeshRenderer*>& MeshRenderers() const { return meshRenderers_; }
  const std::vector<Light*>& Lights() const { return lights_; }
  const std::vector<ParticleSystem*>& ParticleSystems() const { return particleSystems_; }
  const std::vector<TextMesh*>& TextMeshes() const { return textMeshes_; }

  // Called by the components; adding twice or removing one that is not there changes nothing.
  void Add(Camera& camera) { AddTo(cameras_, &camera); }
  void Remove(Camera& camera) { RemoveFrom(cameras_, &camera); }
  void Add(MeshRenderer& renderer) { AddTo(meshRenderers_, &renderer); }
  void Remove(MeshRenderer& renderer) { RemoveFrom(meshRenderers_, &renderer); }
  void Add(Light& light) { AddTo(lights_, &light); }
  void Remove(Light& light) { RemoveFrom(lights_, &light); }
  void Add(ParticleSystem& system) { AddTo(particleSystems_, &system); }
  void Remove(ParticleSystem& system) { RemoveFrom(particleSystems_, &system); }
  void Add(TextMesh& text) { AddTo(textMeshes_, &text); }
  void Remove(TextMesh& text) { RemoveFrom(textMeshes_, &text); }

 private:
  template <class T>
  static void AddTo(std::vector<T*>& list, T* item) {
    for (T* existing : list)
      if (existing == item) return;
    list.push_back(item);
  }
  template <class T>
  static void RemoveFrom(std::vector<T*>& list, T* item) {
    for (auto it = list.begin(); it != list.end(); ++it)
      if (*it == item) {
        list.erase(it);
        return;
      }
  }

  std::vector<Camera*> cameras_;
  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<Light*> lights_;
  std::vector<ParticleSystem*> particleSystems_;
  std::vector<TextMesh*> textMeshes_;
};

}  // namespace host
