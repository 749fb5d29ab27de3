// Mesh files (.obj and .json) → MeshData. The same bytes are read both ways. Must hold: each reads
// or is refused with a std::runtime_error naming the file; a mesh that was read is valid (indices in
// range, whole triangles, finite numbers, one normal per position).

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzScratch.h"
#include "host/render/MeshData.h"
#include "host/render/MeshFile.h"

namespace {

template <class Read>
void Check(const char* what, const std::string& file, Read read) {
  try {
    const host::MeshData mesh = read();
    try {
      mesh.Validate();
    } catch (const std::exception& error) {
      fuzz::Broken("mesh-file", std::string(what) + " gave a mesh that is not valid: " + error.what());
    }
    if (mesh.normals.size() != mesh.positions.size())
      fuzz::Broken("mesh-file", std::string(what) + " gave a mesh without one normal per position");
  } catch (const std::runtime_error& error) {
    if (std::string_view(error.what()).rfind(file, 0) != 0)
      fuzz::Broken("mesh-file", std::string("a refusal that does not name the file: ") + error.what());
    fuzz::Refused(error);
  } catch (const std::exception& error) {
    fuzz::Fail("mesh-file", what, error);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Check("MeshFile::ParseObj", "mesh.obj", [&] {
    std::istringstream in(text);
    return host::MeshFile::ParseObj(in, "mesh.obj");
  });
  Check("MeshFile::ParseJson", "mesh.json", [&] { return host::MeshFile::ParseJson(text, "mesh.json"); });
  return 0;
}
