#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "host/render/MeshData.h"

namespace host {

// A generated mesh described as data (a mesh file under content/meshes/ with "parts" instead of
// raw positions):
//
//   {"parts": [PART, ...]}
//   PART: one generator and an optional transform ("position", "rotation" Euler degrees, "scale"
//         a number or [x, y, z]), applied to what the generator makes:
//     {"box": {"size": [x, y, z], "bevel": 0.02}}
//     {"lathe": {"profile": [[radius, height], ...], "segments": 8, "smooth": true}}
//     {"extrude": {"profile": [[x, y], ...], "depth": 0.1}}
//     {"path": {"points": [[x, y, z], ...], "closed": false, "spacing": 1.5 | "count": 4,
//               "align": true, "seed": 1, "jitter": {"position": [x, y, z], "rotation": [x, y, z],
//               "scale": 0.1}, "parts": [PART, ...]}}
//     {"parts": [PART, ...]}   (a group)
//
// Errors are std::runtime_error naming the file and the entry ("parts[2].lathe.segments: ...").
class MeshRecipe {
 public:
  // Whether `file` is a recipe (has "parts") rather than raw triangles.
  static bool IsRecipe(const nlohmann::json& file);
  static MeshData Build(const nlohmann::json& file, const std::string& fileName);
};

}  // namespace host
