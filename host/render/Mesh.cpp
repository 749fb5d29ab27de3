/*
 * Registers the mesh asset type and supplies its loader, which turns a content folder and a name
 * into a Mesh, or throws when neither file form exists.
 */
#include "host/render/Mesh.h"

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "host/registry/TypeBuilder.h"
#include "host/render/MeshFile.h"

HOST_REGISTER_NAMED(host::Mesh, "Mesh") {
  type.Base<host::Object>().LoadsAssets(host::Mesh::Loader()).Property("name", &host::Mesh::Name);
}

namespace host {

// Bounds are taken from the member, as the parameter is already moved from; this needs data_
// declared before bounds_.
Mesh::Mesh(std::string name, MeshData data) : name_(std::move(name)), data_(std::move(data)), bounds_(data_.Bounds()) {}

AssetStore::Loader Mesh::Loader() {
  return [](const std::filesystem::path& contentDir, std::string_view name) -> std::unique_ptr<Object> {
    for (const char* extension : {".obj", ".json"}) {
      std::filesystem::path file = contentDir / (std::string(name) + extension);
      if (std::filesystem::is_regular_file(file))
        return std::make_unique<Mesh>(std::string(name), MeshFile::Read(file));
    }
    throw std::runtime_error("no mesh file " + (contentDir / name).string() + ".obj or .json");
  };
}

}  // namespace host
