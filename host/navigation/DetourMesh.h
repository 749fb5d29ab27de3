#pragma once

// Internal to host/navigation (includes Detour): a built navigation mesh and the queries on it.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "host/navigation/NavMeshHit.h"
#include "host/navigation/NavMeshPath.h"

namespace host {

// A navigation mesh with its query object and the filter every query uses (all walkable polygons).
// Queries are const for callers; the query object's search state is scratch space.
class DetourMesh {
 public:
  // Longest polygon corridor a path search returns.
  static constexpr int kMaxPathPolys = 1024;
  // Most corners a straight path returns.
  static constexpr int kMaxCorners = 256;

  // A point on the mesh and the polygon it lies on.
  struct Location {
    dtPolyRef ref = 0;
    glm::vec3 position{0.0f};
  };
  // Polygons from a start to an end (the target, or the reachable point nearest to it).
  struct Corridor {
    std::vector<dtPolyRef> polys;
    glm::vec3 end{0.0f};
    bool complete = false;
  };

  // Takes ownership of `mesh` (freed with dtFreeNavMesh). Throws std::runtime_error if the query
  // object cannot be made.
  DetourMesh(dtNavMesh* mesh, int polygonCount, int tileCount);
  DetourMesh(const DetourMesh&) = delete;
  DetourMesh& operator=(const DetourMesh&) = delete;
  ~DetourMesh();

  dtNavMesh& Mesh() const { return *mesh_; }
  dtNavMeshQuery& Query() const { return *query_; }
  const dtQueryFilter& Filter() const { return filter_; }
  int PolygonCount() const { return polygonCount_; }
  int TileCount() const { return tileCount_; }

  // The mesh point for `point` within the box of `halfExtents`, by Detour's rule: a polygon right
  // below or above within climb height wins over a nearer one to the side. Used to put agents,
  // destinations and path ends on the mesh.
  std::optional<Location> Snap(const glm::vec3& point, const glm::vec3& halfExtents) const;
  // The point of the mesh nearest to `point` (straight-line distance), if within `maxDistance`.
  std::optional<Location> Nearest(const glm::vec3& point, float maxDistance) const;
  // Polygon corridor from `from` towards `to`; empty when no search could start.
  Corridor FindCorridor(const Location& from, const Location& to) const;
  // Corners of the shortest way from `from` to `to` through `polys` (from first to last).
  std::vector<glm::vec3> StraightPath(const glm::vec3& from, const glm::vec3& to,
                                      const std::vector<dtPolyRef>& polys) const;
  // A whole path query: corridor plus corners, with its status.
  NavMeshPath Path(const Location& from, const Location& to) const;
  // Walks the mesh surface in a straight line from `from` towards `to`: the point and edge normal
  // where a mesh border blocks it, or nothing when `to` is reached.
  std::optional<NavMeshHit> Raycast(const Location& from, const glm::vec3& to) const;
  // Height of the mesh surface on polygon `ref` under `position`, or `position.y` if outside it.
  float HeightOn(dtPolyRef ref, const glm::vec3& position) const;

 private:
  dtNavMesh* mesh_;
  dtNavMeshQuery* query_;
  dtQueryFilter filter_;
  int polygonCount_;
  int tileCount_;
};

}  // namespace host
