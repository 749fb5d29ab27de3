#include "host/render/MeshRenderer.h"

#include <array>

#include "host/Engine.h"
#include "host/registry/TypeBuilder.h"
#include "host/render/MeshBuilder.h"
#include "host/render/RenderScene.h"

HOST_REGISTER_NAMED(host::MeshRenderer, "MeshRenderer") {
  using host::MeshRenderer;
  type.Base<host::Component>()
      .Field("primitive", &MeshRenderer::primitive)
      .Field("mesh", &MeshRenderer::mesh)
      .Field("material", &MeshRenderer::material)
      .Field("castShadows", &MeshRenderer::castShadows)
      .Field("receiveShadows", &MeshRenderer::receiveShadows);
}

namespace host {

const MeshData* MeshRenderer::GetMeshData() const {
  if (const Mesh* asset = mesh.Get()) return &asset->Data();
  if (primitive == PrimitiveType::None) return nullptr;
  return &MeshBuilder::Shared(primitive);
}

MeshBounds MeshRenderer::WorldBounds() const {
  const Transform& transform = GetTransform();
  const MeshData* data = GetMeshData();
  if (!data || data->positions.empty()) {
    glm::vec3 p = transform.Position();
    return {p, p};
  }
  MeshBounds local = mesh ? mesh->Bounds() : data->Bounds();
  glm::mat4 toWorld = transform.LocalToWorld();
  MeshBounds world;
  for (int corner = 0; corner < 8; ++corner) {
    glm::vec3 p((corner & 1) ? local.max.x : local.min.x, (corner & 2) ? local.max.y : local.min.y,
                (corner & 4) ? local.max.z : local.min.z);
    glm::vec3 w = glm::vec3(toWorld * glm::vec4(p, 1.0f));
    world.min = corner == 0 ? w : glm::min(world.min, w);
    world.max = corner == 0 ? w : glm::max(world.max, w);
  }
  return world;
}

void MeshRenderer::OnEnable() {
  if (auto* scene = GetEngine().FindService<RenderScene>()) scene->Add(*this);
}

void MeshRenderer::OnDisable() {
  if (auto* scene = GetEngine().FindService<RenderScene>()) scene->Remove(*this);
}

}  // namespace host
