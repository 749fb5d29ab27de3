/*
 * Registers the mesh component's fields by name, chooses which triangles it draws, and adds it to
 * or removes it from the RenderScene as it is enabled and disabled.
 */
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
      .Field("receiveShadows", &MeshRenderer::receiveShadows)
      .Field("sway", &MeshRenderer::sway);
}

namespace host {

// A loaded asset wins even when `primitive` is set as well. The result is borrowed from the asset
// or the shared primitive, so callers must not free it.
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
  // The box is measured in local space and then its corners are carried over, so a rotated mesh
  // may get a looser box than its vertices need.
  const MeshBounds local = mesh ? mesh->Bounds() : data->Bounds();
  return local.Transformed(transform.LocalToWorld());
}

void MeshRenderer::OnEnable() {
  // Without a RenderScene service, enabling does nothing here.
  if (auto* scene = GetEngine().FindService<RenderScene>()) scene->Add(*this);
}

void MeshRenderer::OnDisable() {
  if (auto* scene = GetEngine().FindService<RenderScene>()) scene->Remove(*this);
}

}  // namespace host
