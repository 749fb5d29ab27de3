#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/render/Material.h"
#include "host/render/Mesh.h"
#include "host/render/PrimitiveType.h"

namespace host {

// Draws a mesh at its object's transform with one material: the mesh asset when set, else the
// built-in `primitive` (None draws nothing). Joins the RenderScene while enabled.
class MeshRenderer : public Component {
 public:
  PrimitiveType primitive = PrimitiveType::None;
  Ref<Mesh> mesh;
  Material material;
  bool castShadows = true;
  bool receiveShadows = true;
  // Metres the mesh sways in the wind at 1 m above its lowest point, growing with the square of the
  // height (0: still). Done when drawing only; headless runs pay nothing for it.
  float sway = 0.0f;

  // The triangles drawn (the asset's, or the shared primitive's); null when there are none.
  const MeshData* GetMeshData() const;
  // Box around the drawn mesh in world space (a zero box at the position when there is no mesh).
  MeshBounds WorldBounds() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace host
