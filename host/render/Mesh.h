#pragma once

#include <string>

#include "host/AssetStore.h"
#include "host/Object.h"
#include "host/render/MeshData.h"

namespace host {

// A mesh asset: triangles read from content/NAME.obj or content/NAME.json (see MeshFile), shared by
// every renderer that names it ({"asset": "meshes/pig"}). The asset store owns it.
class Mesh : public Object {
 public:
  Mesh() = default;
  Mesh(std::string name, MeshData data);

  const std::string& Name() const { return name_; }
  const MeshData& Data() const { return data_; }
  const MeshBounds& Bounds() const { return bounds_; }

  // Loads `name` from `contentDir`, trying ".obj" then ".json"; the loader every asset store uses for meshes.
  static AssetStore::Loader Loader();

 private:
  std::string name_;
  MeshData data_;
  MeshBounds bounds_;
};

}  // namespace host
