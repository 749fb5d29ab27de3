/*
 * Answers point, path and ray queries on one Detour navigation mesh, which it owns together with a
 * query object. Callers first turn a world point into a Location with Snap or Nearest, because
 * path and ray searches start from a known polygon. Path then chains FindCorridor, which picks the
 * polygons to cross, and StraightPath, which finds the corners through them. The searches share
 * the query object's working memory, so calls on the same mesh must not overlap.
 */
#include "host/navigation/DetourMesh.h"

#include <DetourCommon.h>

#include <cfloat>
#include <stdexcept>

#include <glm/geometric.hpp>

namespace host {

namespace {

// Search nodes of the shared query object: enough for any path across a farm-sized level.
constexpr int kQueryNodes = 4096;

// Relies on glm::vec3 storing x, y, z in a row; the pointer is good only while `v` lives.
const float* Raw(const glm::vec3& v) { return &v.x; }
glm::vec3 Vec(const float* v) { return {v[0], v[1], v[2]}; }

// Keeps the polygon whose closest point is nearest to a centre.
class NearestPolyQuery : public dtPolyQuery {
 public:
  NearestPolyQuery(const dtNavMeshQuery& query, const glm::vec3& center) : query_(query), center_(center) {}

  // Detour may deliver the polygons in several batches, so the best one so far stays in members
  // between calls. The strict comparison keeps the first polygon on a tie.
  void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      float closest[3];
      if (dtStatusFailed(query_.closestPointOnPoly(refs[i], Raw(center_), closest, nullptr))) continue;
      glm::vec3 point = Vec(closest);
      glm::vec3 offset = point - center_;
      float distanceSquared = glm::dot(offset, offset);
      if (!best_ || distanceSquared < bestDistanceSquared_) {
        best_ = DetourMesh::Location{refs[i], point};
        bestDistanceSquared_ = distanceSquared;
      }
    }
  }

  const std::optional<DetourMesh::Location>& Best() const { return best_; }
  float BestDistanceSquared() const { return bestDistanceSquared_; }

 private:
  const dtNavMeshQuery& query_;
  glm::vec3 center_;
  std::optional<DetourMesh::Location> best_;
  float bestDistanceSquared_ = FLT_MAX;
};

}  // namespace

DetourMesh::DetourMesh(dtNavMesh* mesh, int polygonCount, int tileCount)
    : mesh_(mesh), query_(dtAllocNavMeshQuery()), polygonCount_(polygonCount), tileCount_(tileCount) {
  // A destructor does not run when its constructor throws, so the mesh already taken over must be
  // freed here too.
  if (!query_ || dtStatusFailed(query_->init(mesh_, kQueryNodes))) {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    throw std::runtime_error("navigation mesh query could not be set up (out of memory)");
  }
  // Every polygon the builder makes carries flag 1; nothing is excluded.
  filter_.setIncludeFlags(0xffff);
  filter_.setExcludeFlags(0);
}

DetourMesh::~DetourMesh() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

std::optional<DetourMesh::Location> DetourMesh::Snap(const glm::vec3& point, const glm::vec3& halfExtents) const {
  dtPolyRef ref = 0;
  float nearest[3];
  // The search succeeds with a zero ref when the box holds no polygon, so the status alone is not
  // enough.
  if (dtStatusFailed(query_->findNearestPoly(Raw(point), Raw(halfExtents), &filter_, &ref, nearest)) || !ref)
    return std::nullopt;
  return Location{ref, Vec(nearest)};
}

std::optional<DetourMesh::Location> DetourMesh::Nearest(const glm::vec3& point, float maxDistance) const {
  // Written as a negation so that NaN is rejected along with negative distances.
  if (!(maxDistance >= 0.0f)) return std::nullopt;
  NearestPolyQuery collector(*query_, point);
  const glm::vec3 halfExtents(maxDistance);
  if (dtStatusFailed(query_->queryPolygons(Raw(point), Raw(halfExtents), &filter_, &collector))) return std::nullopt;
  // The box reaches beyond `maxDistance` at its corners: with 2, an offset of (1.5, 0, 1.5) lies
  // inside it, but its squared distance 4.5 exceeds 4.
  if (!collector.Best() || collector.BestDistanceSquared() > maxDistance * maxDistance) return std::nullopt;
  return collector.Best();
}

DetourMesh::Corridor DetourMesh::FindCorridor(const Location& from, const Location& to) const {
  Corridor corridor;
  dtPolyRef polys[kMaxPathPolys];
  int count = 0;
  dtStatus status =
      query_->findPath(from.ref, to.ref, Raw(from.position), Raw(to.position), &filter_, polys, &count, kMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) return corridor;
  corridor.polys.assign(polys, polys + count);
  // findPath also succeeds when the target is out of reach, ending at the closest polygon it
  // found, so the last polygon decides whether the path is complete.
  corridor.complete = polys[count - 1] == to.ref;
  if (corridor.complete) {
    corridor.end = to.position;
  } else {
    float closest[3];
    if (dtStatusFailed(query_->closestPointOnPoly(polys[count - 1], Raw(to.position), closest, nullptr))) {
      // Path takes an empty polygon list as failure, so a corridor without a usable end is
      // emptied.
      corridor.polys.clear();
      return corridor;
    }
    corridor.end = Vec(closest);
  }
  return corridor;
}

std::vector<glm::vec3> DetourMesh::StraightPath(const glm::vec3& from, const glm::vec3& to,
                                                const std::vector<dtPolyRef>& polys) const {
  std::vector<glm::vec3> corners;
  if (polys.empty()) return corners;
  float verts[kMaxCorners * 3];
  int count = 0;
  dtStatus status = query_->findStraightPath(Raw(from), Raw(to), polys.data(), static_cast<int>(polys.size()), verts,
                                             nullptr, nullptr, &count, kMaxCorners);
  if (dtStatusFailed(status)) return corners;
  corners.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) corners.push_back(Vec(verts + 3 * i));
  return corners;
}

NavMeshPath DetourMesh::Path(const Location& from, const Location& to) const {
  NavMeshPath path;
  Corridor corridor = FindCorridor(from, to);
  if (corridor.polys.empty()) return path;
  path.corners = StraightPath(from.position, corridor.end, corridor.polys);
  if (path.corners.empty()) return path;
  path.status = corridor.complete ? NavMeshPathStatus::Complete : NavMeshPathStatus::Partial;
  return path;
}

std::optional<NavMeshHit> DetourMesh::Raycast(const Location& from, const glm::vec3& to) const {
  float t = 0.0f;
  float normal[3] = {0.0f, 0.0f, 0.0f};
  dtPolyRef polys[kMaxPathPolys];
  int count = 0;
  dtStatus status =
      query_->raycast(from.ref, Raw(from.position), Raw(to), &filter_, &t, normal, polys, &count, kMaxPathPolys);
  // A failed ray counts as blocked at its start, with an upward normal since no edge was hit.
  if (dtStatusFailed(status)) return NavMeshHit{from.position, {0.0f, 1.0f, 0.0f}, 0.0f};
  if (t >= 1.0f) return std::nullopt;  // FLT_MAX when the end is reached
  NavMeshHit hit;
  // `t` is the fraction of the way covered: going from x = 0 to x = 10 with t = 0.25 gives x =
  // 2.5.
  hit.position = from.position + (to - from.position) * t;
  // Detour casts the ray in the xz plane, so the interpolated height can be off the surface;
  // correct it before measuring the distance.
  if (count > 0) hit.position.y = HeightOn(polys[count - 1], hit.position);
  hit.normal = Vec(normal);
  hit.distance = glm::length(hit.position - from.position);
  return hit;
}

float DetourMesh::HeightOn(dtPolyRef ref, const glm::vec3& position) const {
  float height = position.y;
  if (dtStatusFailed(query_->getPolyHeight(ref, Raw(position), &height))) return position.y;
  return height;
}

}  // namespace host
