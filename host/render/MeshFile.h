#pragma once

#include <filesystem>
#include <istream>
#include <string>

#include "host/render/MeshData.h"

namespace host {

// Reads mesh files. Errors are std::runtime_error naming the file and the place.
//
// OBJ (Wavefront): `v`, `vt`, `vn` and `f` (polygons are split into fans; indices may be negative);
// `o`, `g`, `s`, `usemtl`, `mtllib`, `l` and `p` are ignored, anything else is refused. OBJ files are
// right-handed (the usual export), so x is mirrored and the triangle order reversed to keep faces
// outward in our left-handed axes. Missing normals are computed.
//
// JSON (our own axes, no conversion):
//   {"positions": [[x, y, z], ...], "normals": [[x, y, z], ...], "uvs": [[u, v], ...],
//    "indices": [0, 1, 2, ...]}
// `normals` and `uvs` are optional; without normals they are computed.
class MeshFile {
 public:
  // By extension: ".obj" or ".json".
  static MeshData Read(const std::filesystem::path& file);
  static MeshData ParseObj(std::istream& in, const std::string& fileName);
  static MeshData ParseJson(const std::string& text, const std::string& fileName);
};

}  // namespace host
