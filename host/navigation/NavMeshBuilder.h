#pragma once

// Internal to host/navigation: turns triangles into a Detour navigation mesh with Recast.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "host/navigation/NavMeshBuildSettings.h"

namespace host {

class DetourMesh;

// Builds tiled navigation meshes from triangle soups. Walkable triangles are those whose normal,
// cross(b - a, c - a), points up within the slope limit; the others only block. Tiles are built on
// up to 8 threads that are joined before Build returns; the result does not depend on their timing.
class NavMeshBuilder {
 public:
  // The mesh for `indices` (three per triangle) into `vertices`, or null when the geometry has no
  // walkable surface. Throws std::invalid_argument for bad settings or indices (naming them) and
  // std::runtime_error when Recast fails.
  static std::unique_ptr<DetourMesh> Build(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices,
                                           const NavMeshBuildSettings& settings);

  // Problems with `settings`, one line each ("cellSize must be at least 0.01"); empty when usable.
  static std::vector<std::string> Check(const NavMeshBuildSettings& settings);
  // `settings` with every unusable value replaced by its default; `problems` gets one line per
  // replaced value, naming it, what it was and what is used instead.
  static NavMeshBuildSettings Repaired(const NavMeshBuildSettings& settings, std::vector<std::string>& problems);
};

}  // namespace host
